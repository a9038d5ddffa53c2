// What the Git console draws: each command line in labelled, quoted segments, each output in
// chunks with runs of progress lines folded, and the search hits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/value.h"

namespace ombly {

struct ConsoleCommandSegment {
    std::string id;
    std::string kind;  // "text" or "configuration"
    std::string text;
    std::string preview;
    std::uint64_t count = 0;
    std::uint64_t matches = 0;
};

struct ConsoleOutputChunk {
    std::string id;
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::string kind;  // "text" or "progress"
    std::uint64_t count = 0;
    std::uint64_t added = 0;
    std::uint64_t updated = 0;
    std::uint64_t deleted = 0;
    std::uint64_t matches = 0;
};

struct ConsoleEntry {
    std::string id;
    std::string repository_label;
    std::vector<ConsoleCommandSegment> command;
    std::vector<ConsoleOutputChunk> output;
    bool failed = false;
    std::optional<std::string> notice;
};

struct ConsoleMatchGroup {
    std::uint64_t matches = 0;
    std::string id;
    std::vector<std::string> record_ids;
};

struct ConsoleMatch {
    std::string record_id;
    std::string fragment_id;
    std::optional<std::uint64_t> line_index;
};

struct ConsolePresentation {
    std::vector<ConsoleEntry> entries;
    std::vector<ConsoleMatchGroup> groups;
    std::vector<ConsoleMatch> matches;
    std::uint64_t total_matches = 0;
};

json::Value encode_console_presentation(const ConsolePresentation& presentation);

}  // namespace ombly
