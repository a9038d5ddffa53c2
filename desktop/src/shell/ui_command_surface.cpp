#include "shell/ui_command_surface.h"

#include "json/writer.h"

namespace ombly::desktop {

bool is_plugin_page_label(std::string_view label) { return label.size() >= 11 && label.substr(0, 11) == "plugin-web-"; }

bool is_workbench_label(std::string_view label) {
    return label == "main" || (label.size() >= 10 && label.substr(0, 10) == "workspace-");
}

void CommandCall::resolve(const json::Value& value) const {
    auto text = json::write(value);
    if (!text) {
        reject_message(text.error().description);
        return;
    }
    invocation.responder.resolve(std::move(*text));
}

bool CommandCall::run_blocking(const std::function<void()>& work) const {
    auto done = shell.app.run_blocking(work);
    if (done) return true;
    reject_message("Host task failed: " + done.error());
    return false;
}

std::string not_available_error(std::string_view code, std::string_view message) {
    json::Object object;
    object.append_new("code", json::Value(code));
    object.append_new("message", json::Value(message));
    std::string inner = json::write(json::Value(std::move(object))).value();
    std::string outer;
    json::append_string(outer, inner);
    return outer;
}

namespace {

// Commands that name a window in their arguments may only name the calling one.
std::optional<std::string> foreign_window_label(const gui::Invocation& invocation) {
    const json::Value* direct = invocation.args.find("windowLabel");
    const json::Value* nested = nullptr;
    if (const json::Value* args = invocation.args.find("args")) nested = args->find("windowLabel");
    for (const json::Value* label : {direct, nested})
        if (label && label->is_string() && label->as_string() != invocation.caller.window_label)
            return label->as_string();
    return std::nullopt;
}

}  // namespace

UiCommandSurface::UiCommandSurface(ShellContext& shell) : shell_(shell) {}

std::optional<std::string> admission_refusal(const gui::Invocation& invocation) {
    const std::string& name = invocation.command;
    if (is_plugin_page_label(invocation.caller.webview_label))
        return "command " + name + " is not available to plugin pages";
    // The workbench commands serve the application's own page in its own windows only.
    if (!invocation.caller.app_origin || !invocation.caller.top_frame ||
        !is_workbench_label(invocation.caller.window_label))
        return "Command " + name + " not allowed by ACL";
    if (auto foreign = foreign_window_label(invocation))
        return "Command " + name + " may only name the calling window, not `" + *foreign + "`";
    return std::nullopt;
}

bool UiCommandSurface::handle(gui::Invocation& invocation) {
    const bool plugin_page = is_plugin_page_label(invocation.caller.webview_label);
    const UiCommand* definition = find_ui_command(invocation.command);
    // A plugin page is refused whatever it names; other callers only for names that exist.
    if (definition == nullptr && !plugin_page) return false;
    if (auto refusal = admission_refusal(invocation)) {
        invocation.responder.reject_message(*refusal);
        return true;
    }
    if (definition->runs == RunsAs::Handler) {
        run(*definition, std::move(invocation));
    } else {
        shell_.app.spawn([this, definition, moved = std::move(invocation)]() mutable { run(*definition, std::move(moved)); });
    }
    return true;
}

void UiCommandSurface::run(const UiCommand& definition, gui::Invocation invocation) {
    auto decoded = decode_arguments(definition, invocation);
    if (!decoded) {
        invocation.responder.reject_message(decoded.error());
        return;
    }
    CommandCall call{definition, std::move(invocation), std::move(*decoded), shell_};
    auto body = bodies_.find(definition.name);
    if (body == bodies_.end()) {
        call.invocation.responder.reject(
            not_available_error("app.notAvailable", std::string(definition.name) + " is not available in this build"));
        return;
    }
    body->second(call);
}

}  // namespace ombly::desktop
