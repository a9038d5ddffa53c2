#include "platform/gui/deep_link.h"

#include <fstream>
#include <system_error>

namespace ombly::gui {

namespace {

// Desktop entries quote arguments of Exec with double quotes and escape \, ", ` and $.
std::string exec_quoted(const std::string& path) {
    std::string out = "\"";
    for (char c : path) {
        if (c == '\\' || c == '"' || c == '`' || c == '$') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

std::string deep_link_desktop_entry(const std::string& name, const std::filesystem::path& executable,
                                    const std::vector<std::string>& schemes) {
    std::string mime;
    for (const std::string& scheme : schemes) mime += "x-scheme-handler/" + scheme + ";";
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec_quoted(executable.string()) +
           " %u\nTerminal=false\nNoDisplay=true\nMimeType=" + mime + "\n";
}

Status<std::string> register_deep_links(const std::filesystem::path& applications, const std::string& id,
                                        const std::string& name, const std::filesystem::path& executable,
                                        const std::vector<std::string>& schemes) {
    if (schemes.empty()) return Ok{};
    std::error_code error;
    std::filesystem::create_directories(applications, error);
    if (error) return fail(error.message());
    const auto target = applications / (id + ".desktop");
    const auto staging = applications / (id + ".desktop.tmp");
    {
        std::ofstream out(staging, std::ios::trunc);
        out << deep_link_desktop_entry(name, executable, schemes);
        if (!out) return fail("Could not write " + staging.string());
    }
    std::filesystem::rename(staging, target, error);
    if (error) return fail(error.message());
    return Ok{};
}

std::vector<std::string> deep_links_in(const std::vector<std::string>& arguments,
                                       const std::vector<std::string>& schemes) {
    std::vector<std::string> out;
    for (const std::string& argument : arguments)
        for (const std::string& scheme : schemes)
            if (argument.size() > scheme.size() + 1 && argument.compare(0, scheme.size() + 1, scheme + ":") == 0) {
                out.push_back(argument);
                break;
            }
    return out;
}

}  // namespace ombly::gui
