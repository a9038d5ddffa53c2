#include "paths/component_paths.h"

#include <algorithm>

#include "execution/path_components.h"

namespace ombly::project {

std::vector<std::string_view> path_components(std::string_view path) {
    std::vector<std::string_view> components;
    if (!path.empty() && path.front() == '/') components.push_back(path.substr(0, 1));
    const std::vector<std::string_view> names = execution::path_components(path);
    components.insert(components.end(), names.begin(), names.end());
    return components;
}

std::optional<std::vector<std::string_view>> components_below(std::string_view path, std::string_view folder) {
    std::vector<std::string_view> inner = path_components(path);
    const std::vector<std::string_view> outer = path_components(folder);
    if (inner.size() < outer.size() || !std::equal(outer.begin(), outer.end(), inner.begin())) return std::nullopt;
    inner.erase(inner.begin(), inner.begin() + static_cast<std::ptrdiff_t>(outer.size()));
    return inner;
}

bool same_path(std::string_view a, std::string_view b) { return path_components(a) == path_components(b); }

bool path_lies_inside(std::string_view path, std::string_view folder) {
    return components_below(path, folder).has_value();
}

bool PathOrder::operator()(std::string_view a, std::string_view b) const {
    const auto left = path_components(a);
    const auto right = path_components(b);
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
}

}  // namespace ombly::project
