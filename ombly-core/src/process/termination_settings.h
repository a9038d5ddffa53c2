// The user's choices about processes that may outlive the moment they are judged: what
// happens at quit, on closing a terminal tab and to leftovers found at start-up, the answers
// the user asked to remember, and how long a graceful stop may take. The caller keeps them
// and passes them with every process-lifecycle request.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "codec/codec.h"
#include "wire/process_enums.h"

namespace ombly {

enum class TerminationChoice { Terminate, Keep };

struct TerminationSettings {
    TerminalQuitChoice terminal_on_quit = TerminalQuitChoice::ConfirmEach;
    bool confirm_terminal_tab_close = true;
    AgentTaskChoice agent_tasks = AgentTaskChoice::ConfirmEach;
    BackgroundResourceChoice background_resources = BackgroundResourceChoice::Ask;
    ExitChoice run_services_on_exit = ExitChoice::Ask;
    // Keyed by the recognizer id of a kind of process.
    std::map<std::string, TerminationChoice> remembered_choices;
    ExitChoice startup_sweep = ExitChoice::Ask;
    std::uint32_t graceful_stop_seconds = 5;
    friend bool operator==(const TerminationSettings&, const TerminationSettings&) = default;
};

}  // namespace ombly

template <>
struct ombly::codec::Enum<ombly::TerminationChoice> {
    static constexpr std::array<std::string_view, 2> tokens = {"terminate", "keep"};
};

template <>
struct ombly::codec::Record<ombly::TerminationSettings> {
    using T = ombly::TerminationSettings;
    static constexpr std::string_view name = "TerminationSettings";
    static constexpr auto fields = std::tuple{
        defaulted("terminalOnQuit", &T::terminal_on_quit),
        defaulted("confirmTerminalTabClose", &T::confirm_terminal_tab_close),
        defaulted("agentTasks", &T::agent_tasks),
        defaulted("backgroundResources", &T::background_resources),
        defaulted("runServicesOnExit", &T::run_services_on_exit),
        defaulted("rememberedChoices", &T::remembered_choices),
        defaulted("startupSweep", &T::startup_sweep),
        defaulted("gracefulStopSeconds", &T::graceful_stop_seconds),
    };
};
