// Answers of the GitHub commands: the repository a Git remote names, and the plan of one HTTP
// request to GitHub that the caller sends itself.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "codec/codec.h"
#include "json/value.h"

namespace ombly::github {

struct GitHubRepository {
    std::string owner;
    std::string name;
    friend bool operator==(const GitHubRepository&, const GitHubRepository&) = default;
};

// "api" for the REST interface, "web" for the host that serves the device-flow sign-in.
enum class GitHubHost { Api, Web };

struct GitHubRequestPlan {
    GitHubHost host = GitHubHost::Api;
    std::string method;
    std::string path;
    // Sorted, so parameters come out in ascending byte order of their names.
    std::map<std::string, std::string> query;
    std::optional<std::string> body;
    bool requires_authentication = true;
    friend bool operator==(const GitHubRequestPlan&, const GitHubRequestPlan&) = default;
};

}  // namespace ombly::github

namespace ombly {

json::Value encode_github_repository(github::GitHubRepository repository);
json::Value encode_github_request_plan(github::GitHubRequestPlan plan);

}  // namespace ombly

namespace ombly::codec {

template <>
struct Record<github::GitHubRepository> {
    using T = github::GitHubRepository;
    static constexpr std::string_view name = "GitHubRepository";
    static constexpr auto fields = std::tuple{required("owner", &T::owner), required("name", &T::name)};
};

}  // namespace ombly::codec
