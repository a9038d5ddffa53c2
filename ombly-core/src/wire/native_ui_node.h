// One row of a native UI tree or list contributed by a plugin; rows nest through `children`.
#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "codec/codec.h"
#include "json/value.h"

namespace ombly {

struct Node {
    std::string id;
    std::string label;
    std::optional<std::vector<Node>> children;

    friend bool operator==(const Node&, const Node&) = default;
};

json::Value encode_native_ui_nodes(const std::vector<Node>& nodes);

}  // namespace ombly

template <>
struct ombly::codec::Record<ombly::Node> {
    using T = ombly::Node;
    static constexpr std::string_view name = "Node";
    static constexpr bool strict = true;
    static constexpr auto fields = std::tuple{
        required("id", &T::id),
        required("label", &T::label),
        optional("children", &T::children),
    };
};
