#include "remote/workspace.h"

namespace ombly::remote {

namespace {

bool has_parent_component(std::string_view path) {
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = path.find('/', start);
        const std::string_view component = path.substr(start, end == std::string_view::npos ? path.npos : end - start);
        if (component == "..") return true;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return false;
}

bool is_absolute(std::string_view path) { return !path.empty() && path.front() == '/' && path.find('\0') == path.npos; }

}  // namespace

bool is_valid_local_root(std::string_view path) {
    if (!is_absolute(path) || has_parent_component(path)) return false;
    // The root must end in a name: "/" or "//" alone names no folder.
    return path.find_first_not_of('/') != std::string_view::npos;
}

bool is_valid_remote_root(std::string_view path) { return is_absolute(path) && !has_parent_component(path); }

}  // namespace ombly::remote
