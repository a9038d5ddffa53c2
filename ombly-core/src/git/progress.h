// Git's progress lines ("Receiving objects:  45% (9/20)") read as structured details.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "json/value.h"

namespace ombly::git {

struct ProgressDetails {
    std::string stage;  // "enumerating", "counting", "compressing", "receiving", "resolving", "writing", "updating"
    std::optional<std::uint8_t> percent;
    std::optional<std::uint64_t> completed;
    std::optional<std::uint64_t> total;

    friend bool operator==(const ProgressDetails&, const ProgressDetails&) = default;
};

std::optional<ProgressDetails> parse_progress(std::string_view line);

// {"stage", "percent", "completed", "total"}, absent numbers as null.
json::Value progress_json(const ProgressDetails& details);

}  // namespace ombly::git
