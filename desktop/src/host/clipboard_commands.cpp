// The file clipboard commands: set, get and clear on the main thread, paste on the pool.
#include "host/clipboard_paste.h"
#include "host/host_commands.h"
#include "json/writer.h"
#include "shell/command_arguments.h"

namespace ombly::desktop {

namespace {

// The one clipboard of the process, registered on first use.
std::shared_ptr<FileClipboard> clipboard_of(ShellContext& shell) {
    shell.state.manage(std::make_shared<FileClipboard>());
    return shell.state.get<FileClipboard>();
}

void clipboard_set(CommandCall& call, const ClipboardSetArgs& args) {
    auto entries = decode_clipboard_entries(args.entries.value);
    if (!entries) return call.reject_message(invalid_args_text("entries", "clipboard_set", entries.error()));
    auto operation = decode_clipboard_operation(args.operation.value);
    if (!operation) return call.reject_message(invalid_args_text("operation", "clipboard_set", operation.error()));
    if (entries->empty()) return call.reject_message("File clipboard requires at least one entry");
    if (auto present = check_clipboard_sources(*entries); !present) return call.reject_message(present.error());
    auto state = std::make_shared<ClipboardState>(
        ClipboardState{std::move(*entries), *operation, call.shell.app.clipboard_sequence()});
    clipboard_of(call.shell)->set(state);
    const json::Value out = clipboard_state_json(*state);
    if (auto emitted = call.shell.app.emit("file-clipboard-changed", json::write(out).value()); !emitted)
        return call.reject_message(emitted.error());
    call.resolve(out);
}

void clipboard_get(CommandCall& call) {
    ClipboardSnapshot state = clipboard_of(call.shell)->get();
    if (!state) return call.resolve_null();
    call.resolve(clipboard_state_json(*state));
}

void clipboard_clear(CommandCall& call) {
    clipboard_of(call.shell)->clear();
    if (auto emitted = call.shell.app.emit("file-clipboard-cleared", "null"); !emitted)
        return call.reject_message(emitted.error());
    call.resolve_null();
}

void clipboard_paste(CommandCall& call, const ClipboardPasteArgs& args) {
    const std::string& target = args.target_directory;
    auto clipboard = clipboard_of(call.shell);
    gui::Application& app = call.shell.app;
    Result<std::vector<PastedEntry>, std::string> pasted = fail(std::string());
    if (!call.run_blocking([&] {
            pasted = paste_file_clipboard(*clipboard, target, [&app] { (void)app.emit("file-clipboard-cleared", "null"); });
        }))
        return;
    if (!pasted) return call.reject_message(pasted.error());
    call.resolve(pasted_entries_json(*pasted));
}

}  // namespace

void add_clipboard_commands(UiCommandSurface& surface) {
    surface.add_body("clipboard_set", &clipboard_set);
    surface.add_body("clipboard_get", &clipboard_get);
    surface.add_body("clipboard_clear", &clipboard_clear);
    surface.add_body("clipboard_paste", &clipboard_paste);
}

}  // namespace ombly::desktop
