#include "json/writer.h"
#include "shell/shell_commands.h"

namespace ombly::desktop {

std::string package_backend_unavailable(std::string_view command) {
    json::Object error;
    error.append_new("code", "extensionStore.notAvailable");
    error.append_new("message", std::string(command) + " requires a package backend that is not available yet");
    auto text = json::write(json::Value(std::move(error)));
    return text ? std::move(*text) : std::string("{}");
}

namespace {

void not_available(CommandCall& call) {
    std::string text;
    json::append_string(text, package_backend_unavailable(call.definition.name));
    call.invocation.responder.reject(std::move(text));
}

void get_bundled_extensions_path(CommandCall& call) {
    call.resolve(json::Value((call.shell.folders.resources / "extensions/bundled").string()));
}

}  // namespace

void add_extension_commands(UiCommandSurface& surface) {
    for (std::string_view name : {"read_extension_entrypoint", "get_extension_path", "uninstall_extension_new",
                                  "install_extension_from_url", "get_importable_ide_projects"})
        surface.add_body(name, &not_available);
    surface.add_body("get_bundled_extensions_path", &get_bundled_extensions_path);
}

}  // namespace ombly::desktop
