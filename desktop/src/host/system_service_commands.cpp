// Fonts, memory use, date formats, the WSL root, the IDE host paths and opening files in
// their associated programs.
#include "host/host_commands.h"
#include "host/wsl_automount.h"
#include "json/reader.h"
#include "platform/fonts/installed_fonts.h"
#include "platform/gui/opener.h"
#include "platform/locale/date_time_format.h"
#include "platform/system/memory_usage.h"
#include "shell/command_arguments.h"

namespace ombly::desktop {

namespace fonts = platform::fonts;

namespace {

// Runs the font enumeration on the pool and answers `answer` of the catalogue.
void with_fonts(CommandCall& call, const std::function<std::string(const std::vector<fonts::InstalledFont>&)>& answer) {
    Result<std::vector<fonts::InstalledFont>, std::string> listed = fail(std::string());
    if (auto done = call.shell.app.run_blocking([&] { listed = fonts::list_installed_fonts(); }); !done)
        return call.reject_message("Font enumeration task failed: " + done.error());
    if (!listed) return call.reject_message(listed.error());
    call.invocation.responder.resolve(answer(*listed));
}

void get_system_fonts(CommandCall& call) {
    with_fonts(call, [](const auto& all) { return fonts::serialize_font_list(all); });
}

void get_monospace_fonts(CommandCall& call) {
    with_fonts(call, [](const auto& all) {
        std::vector<fonts::InstalledFont> mono;
        for (const auto& font : all)
            if (font.is_monospace) mono.push_back(font);
        return fonts::serialize_font_list(mono);
    });
}

void validate_font(CommandCall& call, const FontFamilyArgs& args) {
    const std::string& requested = args.font_family;
    with_fonts(call, [&](const auto& all) { return std::string(fonts::font_is_installed(all, requested) ? "true" : "false"); });
}

void get_application_memory_usage(CommandCall& call) {
    Result<platform::system::ApplicationMemorySample, std::string> sample = fail(std::string());
    if (auto done = call.shell.app.run_blocking([&] { sample = platform::system::sample_application_memory(); }); !done)
        return call.reject_message("Memory sampling task failed: " + done.error());
    if (!sample) return call.reject_message(sample.error());
    json::Object out;
    out.append_new("omblyBytes", sample->own_bytes);
    out.append_new("totalBytes", sample->total_bytes);
    call.resolve(json::Value(std::move(out)));
}

void format_system_date_time(CommandCall& call, const TimestampArgs& args) {
    auto formatted = platform::locale::format_system_date_time(args.timestamp);
    if (!formatted) return call.reject_message(formatted.error());
    json::Object out;
    out.append_new("date", formatted->date);
    out.append_new("time", formatted->time);
    call.resolve(json::Value(std::move(out)));
}

void wsl_automount_root_command(CommandCall& call, const DistroArgs& args) {
    auto root = wsl_automount_root(args.distro);
    call.resolve(root ? json::Value(*root) : json::Value());
}

void ide_host_paths(CommandCall& call) {
    json::Object out;
    out.append_new("directory", (call.shell.folders.local_data / "mcp").string());
    out.append_new("helperPath", (call.shell.folders.resources / "helpers" / "ombly-mcp").string());
    call.resolve(json::Value(std::move(out)));
}

void open_file_external(CommandCall& call, const PathArgs& args) {
    if (auto opened = gui::open_path(args.path); !opened) return call.reject_message(opened.error());
    call.resolve_null();
}

}  // namespace

void add_system_service_commands(UiCommandSurface& surface) {
    surface.add_body("get_system_fonts", &get_system_fonts);
    surface.add_body("get_monospace_fonts", &get_monospace_fonts);
    surface.add_body("validate_font", &validate_font);
    surface.add_body("get_application_memory_usage", &get_application_memory_usage);
    surface.add_body("format_system_date_time", &format_system_date_time);
    surface.add_body("wsl_automount_root", &wsl_automount_root_command);
    surface.add_body("ide_host_paths", &ide_host_paths);
    surface.add_body("open_file_external", &open_file_external);
}

}  // namespace ombly::desktop
