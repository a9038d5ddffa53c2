#include "file_watch/watched_path_order.h"

#include <algorithm>

namespace ombly::project {

std::vector<std::string_view> path_components(std::string_view path) {
    std::vector<std::string_view> components;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view component = path.substr(start, end - start);
        if (!component.empty() && component != ".") components.push_back(component);
        start = end + 1;
    }
    return components;
}

std::string normalized_path(std::string_view path) {
    std::string normalized = path.starts_with('/') ? "/" : "";
    for (const auto component : path_components(path)) {
        if (!normalized.empty() && normalized.back() != '/') normalized += '/';
        normalized += component;
    }
    return normalized;
}

bool path_less(std::string_view a, std::string_view b) {
    const auto left = path_components(a);
    const auto right = path_components(b);
    if (a.starts_with('/') != b.starts_with('/')) return !a.starts_with('/');
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
}

bool path_has_prefix(std::string_view path, std::string_view folder) {
    if (path.starts_with('/') != folder.starts_with('/')) return false;
    const auto whole = path_components(path);
    const auto head = path_components(folder);
    return head.size() <= whole.size() && std::equal(head.begin(), head.end(), whole.begin());
}

}  // namespace ombly::project
