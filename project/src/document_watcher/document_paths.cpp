#include "document_watcher/document_paths.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "document_file/unicode_transcode.h"
#include "platform/files/path_calls.h"
#include "base/text/ascii_case.h"
#include "base/text/lossy_decode.h"

namespace ombly::project {

namespace {

// The components of a path: "" for the root, then the names between separators. Empty names
// (repeated or trailing separators) and "." after the first component say nothing and are
// left out.
std::vector<std::string_view> components(std::string_view path) {
    std::vector<std::string_view> parts;
    if (!path.empty() && path.front() == '/') parts.emplace_back();
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view name = path.substr(start, end - start);
        if (!name.empty() && !(name == "." && !parts.empty())) parts.push_back(name);
        start = end + 1;
    }
    return parts;
}

std::string join_components(const std::vector<std::string_view>& parts, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0 && !(i == 1 && parts[0].empty())) text += '/';
        text += parts[i].empty() ? "/" : std::string(parts[i]);
    }
    return text;
}

bool is_root(const std::vector<std::string_view>& parts) { return parts.size() == 1 && parts[0].empty(); }

std::string folded_text(std::string_view path) {
    return text::to_ascii_lower(text::decode_utf8_lossy(path));
}

}  // namespace

bool is_absolute_document_path(std::string_view path) { return !path.empty() && path.front() == '/'; }

std::optional<std::string> parent_directory(std::string_view path) {
    const std::vector<std::string_view> parts = components(path);
    if (parts.empty() || is_root(parts)) return std::nullopt;
    return join_components(parts, parts.size() - 1);
}

std::string normalise_document_path(const std::string& path) {
    const std::vector<std::string_view> parts = components(path);
    if (parts.size() < 2 || parts.back() == "..") return path;
    const std::string given_folder = join_components(parts, parts.size() - 1);
    // Only the folder is resolved, so a NUL byte in the name alone does not matter.
    auto folder = platform::files::real_path(given_folder);
    if (!folder) return path;
    return (std::filesystem::path(*folder) / std::string(parts.back())).string();
}

bool document_paths_match(std::string_view a, std::string_view b) { return folded_text(a) == folded_text(b); }

bool DirectoryOrder::operator()(std::string_view a, std::string_view b) const {
    // The root component is "", which sorts before every name.
    const auto left = components(a);
    const auto right = components(b);
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
}

}  // namespace ombly::project
