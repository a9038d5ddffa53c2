// One node of a workspace file tree. A node without a child list (not read) differs from a
// node with an empty one (read, nothing inside): only the latter writes `children`.
#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "codec/codec.h"

namespace ombly {

struct WorkspaceFileNode {
    std::string path;
    std::string name;
    bool is_directory = false;
    std::optional<std::vector<WorkspaceFileNode>> children;

    friend bool operator==(const WorkspaceFileNode&, const WorkspaceFileNode&) = default;
};

}  // namespace ombly

template <>
struct ombly::codec::Record<ombly::WorkspaceFileNode> {
    using T = ombly::WorkspaceFileNode;
    static constexpr std::string_view name = "WorkspaceFileNode";
    static constexpr auto fields = std::tuple{
        required("path", &T::path),
        required("name", &T::name),
        required("isDirectory", &T::is_directory),
        optional("children", &T::children),
    };
};
