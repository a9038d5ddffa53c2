// One changed file of a GitHub pull request or comparison.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "codec/codec.h"
#include "json/value.h"

namespace ombly {

struct GitHubPullRequestFile {
    std::string path;
    // As the GitHub reply gives it ("added", "modified", ...).
    std::string status;
    std::uint64_t additions = 0;
    std::uint64_t deletions = 0;
    std::optional<std::string> patch;

    friend bool operator==(const GitHubPullRequestFile&, const GitHubPullRequestFile&) = default;
};

json::Value encode_github_pull_request_files(const std::vector<GitHubPullRequestFile>& files);

}  // namespace ombly

template <>
struct ombly::codec::Record<ombly::GitHubPullRequestFile> {
    using T = ombly::GitHubPullRequestFile;
    static constexpr std::string_view name = "GitHubPullRequestFile";
    static constexpr auto fields = std::tuple{
        required("path", &T::path),
        required("status", &T::status),
        defaulted("additions", &T::additions),
        defaulted("deletions", &T::deletions),
        optional("patch", &T::patch).null_when_none(),
    };
};
