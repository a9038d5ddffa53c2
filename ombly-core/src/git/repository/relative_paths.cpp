#include "git/repository/relative_paths.h"

namespace ombly::git::repository {

bool is_safe_relative_path(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    if (path.find(':') != std::string_view::npos) return false;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/' || path[i] == '\\') {
            if (path.substr(start, i - start) == "..") return false;
            start = i + 1;
        }
    }
    return true;
}

CoreResult<std::vector<std::string>> require_safe_paths(std::span<const std::string> paths) {
    const CoreError invalid = CoreError::make(CoreErrorCode::InvalidRequest, "Git operation contains an invalid path");
    if (paths.empty()) return fail(invalid);
    for (const std::string& path : paths) {
        if (!is_safe_relative_path(path)) return fail(invalid);
    }
    return std::vector<std::string>(paths.begin(), paths.end());
}

std::vector<std::span<const std::string>> batch_pathspecs(std::span<const std::string> paths) {
    std::vector<std::span<const std::string>> batches;
    std::size_t start = 0;
    std::size_t sum = 0;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (i > start && sum + paths[i].size() > kPathspecBatchBytes) {
            batches.push_back(paths.subspan(start, i - start));
            start = i;
            sum = 0;
        }
        sum += paths[i].size();
    }
    if (start < paths.size()) batches.push_back(paths.subspan(start));
    return batches;
}

std::string encode_pathspec_input(std::span<const std::string> paths) {
    std::string bytes;
    for (const std::string& path : paths) {
        bytes.append(path);
        bytes.push_back('\0');
    }
    return bytes;
}

}  // namespace ombly::git::repository
