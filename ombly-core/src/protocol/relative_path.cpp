#include "protocol/relative_path.h"

namespace ombly {

bool is_unsafe_relative_path(std::string_view path) {
    if (path.empty()) return true;
    auto is_separator = [](char c) { return c == '/' || c == '\\'; };
    if (is_separator(path.front())) return true;
    std::size_t segment_start = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size()) {
            const char c = path[i];
            if (c == ':' || c == '\0') return true;
            if (!is_separator(c)) continue;
        }
        if (path.substr(segment_start, i - segment_start) == "..") return true;
        segment_start = i + 1;
    }
    return false;
}

}  // namespace ombly
