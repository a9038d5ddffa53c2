// The vocabulary of the UI command surface: every command name the web UI may invoke, its
// arguments record (shell/command_arguments.h), how it runs and which area carries it out.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "shell/argument_codec.h"

namespace ombly::desktop {

enum class RunsAs { Handler, Task, Pool };

// The area that carries a command out; commands of areas not built yet answer not-available.
enum class Owner { Shell, CoreBridge, Documents, Logging, LanguageTools, Maven, Run, Debug, Terminal, Agent, PluginHost, PluginPages };

struct UiCommand {
    std::string_view name;
    RunsAs runs;
    Owner owner;
    // The decoder of the command's arguments record; null for a command without arguments.
    ArgumentDecoder decode = nullptr;
};

// All 144 commands, in the order of the table.
const std::vector<UiCommand>& ui_commands();

// Exact byte comparison; null for an unknown name.
const UiCommand* find_ui_command(std::string_view name);

}  // namespace ombly::desktop
