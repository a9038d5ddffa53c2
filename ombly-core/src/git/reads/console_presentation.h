// The Git console's view of the recorded Git invocations: each split into command and output
// fragments, grouped, with the matches of the console's search.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/value.h"

namespace ombly::git::reads::console {

// Identifiers read "argument-" followed by a number.
struct ConsoleCommandFragment {
    std::string id;
    std::string kind;
    std::string text;
    // The text quoted for a POSIX shell where needed.
    std::string preview;
    std::uint64_t count = 0;
    std::uint64_t matches = 0;
    friend bool operator==(const ConsoleCommandFragment&, const ConsoleCommandFragment&) = default;
};

// A run of output lines of one kind ("text" or "progress"); identifiers read "output-" and a
// number, and `count` is `end` minus `start`.
struct ConsoleOutputFragment {
    std::string id;
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::string kind;
    std::uint64_t count = 0;
    std::uint64_t added = 0;
    std::uint64_t updated = 0;
    std::uint64_t deleted = 0;
    std::uint64_t matches = 0;
    friend bool operator==(const ConsoleOutputFragment&, const ConsoleOutputFragment&) = default;
};

enum class ConsoleNotice { WaitingForOutput, CompletedWithoutOutput, FetchUnchanged };

struct ConsoleEntry {
    std::string id;
    std::string repository_label;
    std::vector<ConsoleCommandFragment> command;
    std::vector<ConsoleOutputFragment> output;
    bool failed = false;
    std::optional<ConsoleNotice> notice;
    friend bool operator==(const ConsoleEntry&, const ConsoleEntry&) = default;
};

struct ConsoleGroup {
    std::uint64_t matches = 0;
    std::string id;
    std::vector<std::string> record_ids;
    friend bool operator==(const ConsoleGroup&, const ConsoleGroup&) = default;
};

struct ConsoleMatch {
    std::string record_id;
    std::string fragment_id;
    std::optional<std::uint64_t> line_index;
    friend bool operator==(const ConsoleMatch&, const ConsoleMatch&) = default;
};

struct ConsolePresentation {
    std::vector<ConsoleEntry> entries;
    std::vector<ConsoleGroup> groups;
    std::vector<ConsoleMatch> matches;
    std::uint64_t total_matches = 0;
    friend bool operator==(const ConsolePresentation&, const ConsolePresentation&) = default;
};

}  // namespace ombly::git::reads::console

namespace ombly::git::reads {

json::Value encode_console_presentation(git::reads::console::ConsolePresentation presentation);

}  // namespace ombly::git::reads
