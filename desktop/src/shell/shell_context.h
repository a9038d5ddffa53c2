// What every UI command body and hook of the shell reaches: the framework, the managed state
// and the per-user folders.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "base/result.h"
#include "json/value.h"
#include "platform/gui/application.h"
#include "shell/arguments.h"
#include "shell/command_table.h"
#include "shell/core_host.h"
#include "shell/managed_state.h"

namespace ombly::desktop {

// The per-user folders named after the application identifier.
struct AppFolders {
    std::filesystem::path data;        // roaming: $XDG_CONFIG_HOME/<identifier>
    std::filesystem::path local_data;  // local: $XDG_DATA_HOME/<identifier>
    std::filesystem::path temp;        // $TMPDIR or /tmp
    std::filesystem::path resources;   // the program's packaged resources
};

AppFolders resolve_app_folders(const std::string& identifier);

struct ShellContext {
    gui::Application& app;
    ManagedState state;
    std::string identifier;
    AppFolders folders;
    // The application's core; every shell (each test's included) makes its own.
    CoreHostHandle core_host = std::make_shared<CoreHost>();
};

struct CommandCall {
    const UiCommand& definition;
    gui::Invocation invocation;
    DecodedArgs args;
    ShellContext& shell;

    const gui::Caller& caller() const { return invocation.caller; }
    void resolve(const json::Value& value) const;
    void resolve_null() const { invocation.responder.resolve("null"); }
    void reject_message(const std::string& message) const { invocation.responder.reject_message(message); }
    // Runs blocking work on the pool; false (after answering "Host task failed: ...") when the
    // pool task itself failed.
    bool run_blocking(const std::function<void()>& work) const;
};

using CommandBody = void (*)(CommandCall&);

// The failure of commands whose area is not in this build: a JSON string holding the compact
// object {"code": ..., "message": ...}.
std::string not_available_error(std::string_view code, std::string_view message);

}  // namespace ombly::desktop
