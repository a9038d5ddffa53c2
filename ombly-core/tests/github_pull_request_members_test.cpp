// The assignees and labels of a normalised pull request, added to the object its writer builds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "github/pull_request_people_and_labels.h"
#include "json/writer.h"

namespace ombly::github {
namespace {

std::string text(json::Object object) {
    auto written = json::write(json::Value(std::move(object)));
    EXPECT_TRUE(written.ok());
    return written.ok() ? *written : std::string();
}

TEST(GitHubPullRequestMembers, AssigneesAreUserObjectsInListOrder) {
    json::Object pull_request;
    pull_request.append_new("number", 7);
    const std::vector<GitHubUser> users{{"zoe", "https://github.com/zoe", "https://avatars/z"}, {"al", "", std::nullopt}};
    serialize_github_assignees(pull_request, users);
    EXPECT_EQ(text(pull_request), R"({"number":7,"assignees":[{"login":"zoe","url":"https://github.com/zoe","avatarUrl":"https://avatars/z"},)"
                                  R"({"login":"al","url":"","avatarUrl":null}]})");
    serialize_github_assignees(pull_request, {});  // a second write replaces the member in place
    EXPECT_EQ(text(pull_request), R"({"number":7,"assignees":[]})");
}

TEST(GitHubPullRequestMembers, LabelsAlwaysCarryTheirColour) {
    json::Object pull_request;
    const std::vector<GitHubLabel> labels{{"bug", "d73a4a"}, {"no colour", std::nullopt}, {"", ""}};
    serialize_github_labels(pull_request, labels);
    EXPECT_EQ(text(pull_request), R"({"labels":[{"name":"bug","color":"d73a4a"},{"name":"no colour","color":null},)"
                                  R"({"name":"","color":""}]})");
    serialize_github_labels(pull_request, {});
    serialize_github_assignees(pull_request, {});
    EXPECT_EQ(text(pull_request), R"({"labels":[],"assignees":[]})");
}

}  // namespace
}  // namespace ombly::github
