// A GitHub account as the GitHub answers show it: a pull request's author and assignees, a
// comment's author, the signed-in user.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "codec/codec.h"

namespace ombly::github {

struct GitHubUser {
    std::string login;
    std::string url;  // the account's web page; empty when GitHub gave none
    std::optional<std::string> avatar_url;
    friend bool operator==(const GitHubUser&, const GitHubUser&) = default;
};

}  // namespace ombly::github

namespace ombly::codec {

template <>
struct Record<github::GitHubUser> {
    using T = github::GitHubUser;
    static constexpr std::string_view name = "GitHubUser";
    static constexpr auto fields = std::tuple{
        required("login", &T::login),
        required("url", &T::url),
        optional("avatarUrl", &T::avatar_url).null_when_none(),
    };
};

}  // namespace ombly::codec
