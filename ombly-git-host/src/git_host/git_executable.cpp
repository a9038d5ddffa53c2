#include "git_host/git_executable.h"

#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/files/file_status.h"

namespace ombly::git_host {
namespace {

// A file (links followed) that we may execute; a directory or an unreadable entry is skipped.
using platform::files::is_executable_file;

std::vector<std::string> path_candidates() {
    const char* path = std::getenv("PATH");
    if (!path) return {};
    std::vector<std::string> candidates;
    std::string_view rest(path);
    while (true) {
        const std::size_t colon = rest.find(':');
        const std::string_view directory = rest.substr(0, colon);
        candidates.push_back(directory.empty() ? std::string("git") : std::string(directory) + "/git");
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return candidates;
}

}  // namespace

std::optional<std::string> find_git_executable(const std::optional<std::string>& configured) {
    const std::vector<std::string> candidates = configured ? std::vector<std::string>{*configured} : path_candidates();
    for (const std::string& candidate : candidates) {
        if (is_executable_file(candidate)) return candidate;
    }
    return std::nullopt;
}

}  // namespace ombly::git_host
