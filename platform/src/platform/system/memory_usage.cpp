#include "platform/system/memory_usage.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace ombly::platform::system {

namespace {

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }

std::optional<ProcessEntry> read_entry(std::uint32_t pid) {
    // The executable's name is what identifies a helper; comm is cut at 15 bytes, so the
    // link to the executable is read first.
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return std::nullopt;
    // "pid (comm) state ppid ...": the name may hold spaces and parentheses.
    const auto close = line.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream rest(line.substr(close + 1));
    std::string state;
    std::uint32_t parent = 0;
    if (!(rest >> state >> parent)) return std::nullopt;
    std::string name = error ? line.substr(line.find('(') + 1, close - line.find('(') - 1) : exe.filename().string();
    return ProcessEntry{std::move(name), pid, parent};
}

std::vector<ProcessEntry> list_processes() {
    std::vector<ProcessEntry> out;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit)) continue;
        if (auto process = read_entry(static_cast<std::uint32_t>(std::stoul(name)))) out.push_back(std::move(*process));
    }
    return out;
}

}  // namespace

bool is_webview_helper(const std::string& executable_name) {
    return executable_name == "WebKitWebProcess" || executable_name == "WebKitNetworkProcess" ||
           executable_name == "WebKitGPUProcess";
}

std::vector<std::uint32_t> webview_helpers_of(std::uint32_t root, const std::vector<ProcessEntry>& processes) {
    std::set<std::uint32_t> chosen;
    for (const ProcessEntry& p : processes)
        if (is_webview_helper(p.name) && p.parent == root) chosen.insert(p.pid);
    for (bool added = !chosen.empty(); added;) {
        added = false;
        for (const ProcessEntry& p : processes)
            if (is_webview_helper(p.name) && chosen.count(p.parent) && chosen.insert(p.pid).second) added = true;
    }
    return {chosen.begin(), chosen.end()};
}

std::optional<std::uint64_t> private_bytes(std::uint32_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    if (!in) return std::nullopt;
    std::string key;
    std::uint64_t kib = 0;
    std::uint64_t total = 0;
    bool found = false;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        if (!(fields >> key >> kib)) continue;
        if (key == "Private_Clean:" || key == "Private_Dirty:") {
            total = saturating_add(total, kib * 1024);
            found = true;
        }
    }
    if (!found) return std::nullopt;
    return total;
}

Result<ApplicationMemorySample, std::string> sample_application_memory() {
    const auto self = static_cast<std::uint32_t>(::getpid());
    auto own = private_bytes(self);
    if (!own) return fail(std::string("Failed to read the Ombly process private working set"));
    ApplicationMemorySample sample{*own, *own};
    for (std::uint32_t helper : webview_helpers_of(self, list_processes()))
        if (auto bytes = private_bytes(helper)) sample.total_bytes = saturating_add(sample.total_bytes, *bytes);
    return sample;
}

}  // namespace ombly::platform::system
