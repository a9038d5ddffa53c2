// Tokens of the process inventory, the lifecycle plan and the user's termination settings.
// The four settings tables overlap in spelling but not in order: each is read on its own.
#pragma once

#include <cstdint>

#include "codec/enum_tokens.h"

namespace ombly {

enum class InventoryMode : std::uint8_t { Live, Leftover };
enum class LifecycleContext : std::uint8_t {
    Quit,
    CloseTerminalTab,
    AgentDisconnect,
    CrashRecovery,
    StartupSweep,
    FinalSweep,
    CloseWorkspace,
};
enum class ProcessKind : std::uint8_t {
    Run,
    Terminal,
    AgentTask,
    LanguageServer,
    DebugAdapter,
    PluginTool,
    Sidecar,
    Daemon,
    Container,
    OneShot,
};
enum class ProcessPolicy : std::uint8_t { Terminate, ConfirmEach, AskOnExit, External };
enum class OwnershipProof : std::uint8_t { Launched, ScopeToken, InstanceLabel, Unproven };
enum class SettleAction : std::uint8_t { Terminate, Confirm, Ask, Retain, Defer, Ignore, ConfirmStop };
enum class TerminalQuitChoice : std::uint8_t { ConfirmEach, Terminate };
enum class AgentTaskChoice : std::uint8_t { ConfirmEach, Keep, Terminate };
enum class BackgroundResourceChoice : std::uint8_t { Ask, Terminate, Keep };
enum class ExitChoice : std::uint8_t { Ask, Terminate };

}  // namespace ombly

OMBLY_ENUM_TOKENS(ombly::InventoryMode, "live", "leftover");
OMBLY_ENUM_TOKENS(ombly::LifecycleContext, "quit", "closeTerminalTab", "agentDisconnect", "crashRecovery",
                  "startupSweep", "finalSweep", "closeWorkspace");
OMBLY_ENUM_TOKENS(ombly::ProcessKind, "run", "terminal", "agentTask", "languageServer", "debugAdapter", "pluginTool",
                  "sidecar", "daemon", "container", "oneShot");
OMBLY_ENUM_TOKENS(ombly::ProcessPolicy, "terminate", "confirmEach", "askOnExit", "external");
OMBLY_ENUM_TOKENS(ombly::OwnershipProof, "launched", "scopeToken", "instanceLabel", "unproven");
OMBLY_ENUM_TOKENS(ombly::SettleAction, "terminate", "confirm", "ask", "retain", "defer", "ignore", "confirmStop");
OMBLY_ENUM_TOKENS(ombly::TerminalQuitChoice, "confirmEach", "terminate");
OMBLY_ENUM_TOKENS(ombly::AgentTaskChoice, "confirmEach", "keep", "terminate");
OMBLY_ENUM_TOKENS(ombly::BackgroundResourceChoice, "ask", "terminate", "keep");
OMBLY_ENUM_TOKENS(ombly::ExitChoice, "ask", "terminate");
