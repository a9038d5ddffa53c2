// Paths as the watchers compare them: component by component, so that "a//b",
// "a/./b" and "a/b/" are one path, and a folder contains exactly the paths that continue it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ombly::project {

// The components of a path. An absolute path begins with the component "/"; empty and "."
// components are dropped; ".." is kept as a name (nothing on disk is consulted).
std::vector<std::string_view> path_components(std::string_view path);

// The components of `path` that follow `folder`, when `folder` is a leading part of `path`
// (empty when they are the same path); nothing when `path` does not lie inside `folder`.
std::optional<std::vector<std::string_view>> components_below(std::string_view path, std::string_view folder);

bool same_path(std::string_view a, std::string_view b);
bool path_lies_inside(std::string_view path, std::string_view folder);

// Orders paths by their components, names compared by exact bytes.
struct PathOrder {
    bool operator()(std::string_view a, std::string_view b) const;
};

}  // namespace ombly::project
