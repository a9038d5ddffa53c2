// The one entry of every UI command invocation: the plugin-page guard, the origin rule, the
// name lookup, argument decoding and the three ways a command runs.
#pragma once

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

    void add_body(std::string_view name, CommandBody body) { bodies_[name] = body; }

private:
    void run(const UiCommand& definition, gui::Invocation invocation);

    ShellContext& shell_;
    std::unordered_map<std::string_view, CommandBody> bodies_;
};

// Why an invocation of a known UI command may not run: the plugin-page guard, the origin
// rule and the calling-window rule. Nothing when it may run.
std::optional<std::string> admission_refusal(const gui::Invocation& invocation);

// "main" and "workspace-<n>": the windows that show the workbench.
bool is_workbench_label(std::string_view label);
bool is_plugin_page_label(std::string_view label);

}  // namespace ombly::desktop
