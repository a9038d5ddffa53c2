#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/files/file_status.h"
#include "platform/files/open_file.h"
#include "platform/gui/opener.h"
#include "shell/command_arguments.h"
#include "shell/shell_commands.h"

namespace ombly::desktop {

Status<std::string> move_path_without_replace(const std::string& source, const std::string& target) {
    // The rename refuses an existing target atomically and never copies between file systems.
    auto moved = platform::files::rename_without_replacing(source, target);
    if (moved) {
        platform::files::sync_folder(std::filesystem::path(target).parent_path().string());
        return Ok{};
    }
    if (moved.error().os_code == 0) return fail(moved.error().message);
    const int code = moved.error().os_code;
    std::string message = std::strerror(code);
    while (!message.empty() && std::isspace(static_cast<unsigned char>(message.back()))) message.pop_back();
    return fail(message + " (os error " + std::to_string(code) + ")");
}

std::string file_url(const std::string& absolute_path) {
    std::string out = "file://";
    for (unsigned char c : absolute_path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char buffer[4];
            std::snprintf(buffer, sizeof buffer, "%%%02X", c);
            out += buffer;
        }
    }
    return out;
}

Status<std::string> open_html_file(const std::string& path) {
    const std::string refusal = "Select an existing local HTML file to preview.";
    if (path.empty() || path.front() != '/') return fail(refusal);
    const auto info = platform::files::file_status(path);
    if (!info || !info->is_file()) return fail(refusal);
    const std::string name = std::filesystem::path(path).filename().string();
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || name == "..") return fail(refusal);
    std::string extension = name.substr(dot + 1);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension != "htm" && extension != "html") return fail(refusal);
    if (!gui::open_file_url(file_url(path)))
        return fail(std::string("Could not open HTML. Configure a default web browser and retry."));
    return Ok{};
}

namespace {

void move_file(CommandCall& call, const SourceTargetArgs& args) {
    const std::string& source = args.source_path;
    const std::string& target = args.target_path;
    Status<std::string> moved = Ok{};
    if (!call.run_blocking([&] { moved = move_path_without_replace(source, target); })) return;
    if (!moved) return call.reject_message(moved.error());
    call.resolve_null();
}

void open_html_in_browser(CommandCall& call, const PathArgs& args) {
    const std::string& path = args.path;
    Status<std::string> opened = Ok{};
    if (!call.shell.app.run_blocking([&] { opened = open_html_file(path); }))
        return call.reject_message("The browser launch task failed.");
    if (!opened) return call.reject_message(opened.error());
    call.resolve_null();
}

}  // namespace

void add_file_commands(UiCommandSurface& surface) {
    surface.add_body("move_file", &move_file);
    surface.add_body("open_html_in_browser", &open_html_in_browser);
}

}  // namespace ombly::desktop
