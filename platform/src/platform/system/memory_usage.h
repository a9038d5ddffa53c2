// The program's private memory alone and together with its WebKit helper processes, read
// from /proc.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"

namespace ombly::platform::system {

struct ApplicationMemorySample {
    std::uint64_t own_bytes = 0;
    std::uint64_t total_bytes = 0;
};

struct ProcessEntry {
    std::string name;  // the executable's file name
    std::uint32_t pid = 0;
    std::uint32_t parent = 0;
};

// The web, network and GPU helpers of the webview.
bool is_webview_helper(const std::string& executable_name);

// Helpers whose parent is `root`, then helpers whose parent is already chosen, until no pass
// adds any; sorted ascending.
std::vector<std::uint32_t> webview_helpers_of(std::uint32_t root, const std::vector<ProcessEntry>& processes);

// Private_Clean + Private_Dirty of /proc/<pid>/smaps_rollup; none when unreadable.
std::optional<std::uint64_t> private_bytes(std::uint32_t pid);

Result<ApplicationMemorySample, std::string> sample_application_memory();

}  // namespace ombly::platform::system
