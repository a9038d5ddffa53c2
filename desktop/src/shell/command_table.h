// The vocabulary of the UI command surface: every command name the web UI may invoke, its
// arguments, how it runs and which area carries it out. A command's arguments are its
// arguments record (shell/command_arguments.h); commands of areas not built yet still list
// their argument kinds in the table, so that their callers hear the same argument errors.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "shell/argument_codec.h"

namespace ombly::desktop {

enum class ArgKind {
    String,
    Path,
    Json,
    Structure,
    StringList,
    Bool,
    Signed,
    Unsigned,
    OptionalString,
    OptionalJson,
    OptionalStructure,
    Channel,
};

enum class RunsAs { Handler, Task, Pool };

// The area that carries a command out; commands of areas not built yet answer not-available.
enum class Owner { Shell, CoreBridge, Documents, Logging, LanguageTools, Maven, Run, Debug, Terminal, Agent, PluginHost, PluginPages };

struct ArgumentRule {
    std::string_view key;
    ArgKind kind;
};

struct UiCommand {
    std::string_view name;
    RunsAs runs;
    Owner owner;
    // The kinds of the arguments in decoding order, for a row without a record.
    std::vector<ArgumentRule> args;
    // The decoder of the row's arguments record; null for a row of kinds.
    ArgumentDecoder decode = nullptr;
};

// All 144 commands, in the order of the table.
const std::vector<UiCommand>& ui_commands();

// Exact byte comparison; null for an unknown name.
const UiCommand* find_ui_command(std::string_view name);

}  // namespace ombly::desktop
