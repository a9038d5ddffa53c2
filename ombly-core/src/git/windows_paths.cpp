#include "git/windows_paths.h"

#include <array>
#include <string>

namespace ombly::git {
namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool is_reserved_name(std::string_view component) {
    // The name before the first dot decides ("nul.txt" is the device too); trailing spaces
    // before the dot are ignored by Windows as well.
    std::string_view stem = component.substr(0, component.find('.'));
    while (stem.ends_with(' ')) stem.remove_suffix(1);
    std::string name;
    for (const char c : stem) name.push_back(upper(c));
    constexpr std::array<std::string_view, 4> plain{"CON", "PRN", "AUX", "NUL"};
    for (const std::string_view reserved : plain) {
        if (name == reserved) return true;
    }
    if (name.size() == 4 && (name.starts_with("COM") || name.starts_with("LPT"))) return name[3] >= '1' && name[3] <= '9';
    return false;
}

}  // namespace

bool needs_windows_verbatim_semantics(std::string_view path) {
    if (path.starts_with("\\\\.\\") || path.starts_with("\\\\?\\") || path.starts_with("//./") || path.starts_with("//?/")) {
        return true;
    }
    std::size_t at = 0;
    while (at <= path.size()) {
        std::size_t end = at;
        while (end < path.size() && !is_separator(path[end])) ++end;
        const std::string_view component = path.substr(at, end - at);
        const bool drive = component.size() == 2 && component[1] == ':';
        if (!component.empty() && component != "." && component != ".." && !drive) {
            if (component.ends_with('.') || component.ends_with(' ')) return true;
            if (is_reserved_name(component)) return true;
        }
        at = end + 1;
    }
    return false;
}

bool is_windows_absolute_path(std::string_view path) {
    if (path.size() >= 3 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) && path[1] == ':' &&
        is_separator(path[2])) {
        return true;
    }
    if (path.starts_with("\\\\?\\") || path.starts_with("\\\\.\\")) return true;
    if (!path.starts_with("\\\\")) return false;
    const std::string_view rest = path.substr(2);
    const std::size_t slash = rest.find('\\');
    return slash != std::string_view::npos && slash > 0 && slash + 1 < rest.size();
}

}  // namespace ombly::git
