// A label on a pull request.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "codec/codec.h"

namespace ombly::github {

struct GitHubLabel {
    std::string name;
    std::optional<std::string> color;  // GitHub's colour text, copied
    friend bool operator==(const GitHubLabel&, const GitHubLabel&) = default;
};

}  // namespace ombly::github

namespace ombly::codec {

template <>
struct Record<github::GitHubLabel> {
    using T = github::GitHubLabel;
    static constexpr std::string_view name = "GitHubLabel";
    static constexpr auto fields = std::tuple{
        required("name", &T::name),
        optional("color", &T::color).null_when_none(),
    };
};

}  // namespace ombly::codec
