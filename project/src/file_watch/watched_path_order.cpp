#include "file_watch/watched_path_order.h"

#include <algorithm>

namespace ombly::project {

std::string normalized_path(std::string_view path) {
    std::string normalized;
    for (const auto component : path_components(path)) {
        if (!normalized.empty() && normalized.back() != '/') normalized += '/';
        normalized += component;  // an absolute path's first component is "/" itself
    }
    return normalized;
}

bool path_less(std::string_view a, std::string_view b) {
    // Relative paths first, as the components alone would not keep them apart from absolute ones.
    if (a.starts_with('/') != b.starts_with('/')) return !a.starts_with('/');
    return PathOrder{}(a, b);
}

}  // namespace ombly::project
