// TODO: use the shared record. The process kinds, policies, settle actions and termination
// choices are shared token tables; until they land these stand-ins carry the same tokens.
// Swap the `pending::` names for the shared ones and delete this file.
#pragma once

#include <array>
#include <string_view>

#include "codec/codec.h"

namespace ombly::pending {

enum class ProcessKind {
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
enum class ProcessPolicy { Terminate, ConfirmEach, AskOnExit, External };
enum class SettleAction { Terminate, Confirm, Ask, Retain, Defer, Ignore, ConfirmStop };
enum class TerminalQuitChoice { ConfirmEach, Terminate };
enum class AgentTaskChoice { ConfirmEach, Keep, Terminate };
enum class BackgroundResourceChoice { Ask, Terminate, Keep };
enum class ExitChoice { Ask, Terminate };

}  // namespace ombly::pending

namespace ombly::codec {

template <>
struct Enum<pending::ProcessKind> {
    static constexpr std::array<std::string_view, 10> tokens = {
        "run", "terminal", "agentTask", "languageServer", "debugAdapter", "pluginTool", "sidecar", "daemon",
        "container", "oneShot"};
};
template <>
struct Enum<pending::ProcessPolicy> {
    static constexpr std::array<std::string_view, 4> tokens = {"terminate", "confirmEach", "askOnExit", "external"};
};
template <>
struct Enum<pending::SettleAction> {
    static constexpr std::array<std::string_view, 7> tokens = {"terminate", "confirm", "ask",        "retain",
                                                               "defer",     "ignore",  "confirmStop"};
};
template <>
struct Enum<pending::TerminalQuitChoice> {
    static constexpr std::array<std::string_view, 2> tokens = {"confirmEach", "terminate"};
};
template <>
struct Enum<pending::AgentTaskChoice> {
    static constexpr std::array<std::string_view, 3> tokens = {"confirmEach", "keep", "terminate"};
};
template <>
struct Enum<pending::BackgroundResourceChoice> {
    static constexpr std::array<std::string_view, 3> tokens = {"ask", "terminate", "keep"};
};
template <>
struct Enum<pending::ExitChoice> {
    static constexpr std::array<std::string_view, 2> tokens = {"ask", "terminate"};
};

}  // namespace ombly::codec
