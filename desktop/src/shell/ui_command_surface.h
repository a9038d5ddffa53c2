// The one entry of every UI command invocation: the plugin-page guard, the origin rule, the
// name lookup, argument decoding and the three ways a command runs.
#pragma once

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/gui/invocation.h"
#include "shell/shell_context.h"

namespace ombly::desktop {

class UiCommandSurface {
public:
    explicit UiCommandSurface(ShellContext& shell);

    // Answers true when the call was answered or will be answered by a task; false when the
    // name is none of the UI commands (the framework then answers "not found").
    bool handle(gui::Invocation& invocation);

    // The body of a command without arguments (or one that does not read them).
    void add_body(std::string_view name, CommandBody body) { bodies_[name] = body; }

    // The body of a command whose row names the arguments record `Args`: it receives the record
    // decoded. A body whose record is not its row's is a fault of the build; its calls are
    // rejected, never run with arguments of another shape.
    template <typename Args>
    void add_body(std::string_view name, void (*body)(CommandCall&, const Args&)) {
        add_record_body<Args>(name, body);
    }
    // The same for a body that takes its record over (to wipe a secret in it, say).
    template <typename Args>
    void add_body(std::string_view name, void (*body)(CommandCall&, Args&)) {
        add_record_body<Args>(name, body);
    }

private:
    template <typename Args, typename Body>
    void add_record_body(std::string_view name, Body body) {
        bodies_[name] = [name, body](CommandCall& call) {
            Args* args = std::any_cast<Args>(&call.args.record);
            if (args == nullptr)
                return call.reject_message("the arguments of " + std::string(name) + " do not fit its body");
            body(call, *args);
        };
    }

    void run(const UiCommand& definition, gui::Invocation invocation);

    ShellContext& shell_;
    std::unordered_map<std::string_view, std::function<void(CommandCall&)>> bodies_;
};

// Why an invocation of a known UI command may not run: the plugin-page guard, the origin
// rule and the calling-window rule. Nothing when it may run.
std::optional<std::string> admission_refusal(const gui::Invocation& invocation);

// "main" and "workspace-<n>": the windows that show the workbench.
bool is_workbench_label(std::string_view label);
bool is_plugin_page_label(std::string_view label);

}  // namespace ombly::desktop
