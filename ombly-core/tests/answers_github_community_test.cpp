#include <gtest/gtest.h>

#include <string>

#include "community/discourse_responses.h"
#include "github/github_responses.h"
#include "json/writer.h"

namespace ombly {
namespace {

std::string text(const json::Value& value) {
    auto written = json::write(value);
    EXPECT_TRUE(written.ok());
    return written.ok() ? *written : std::string();
}

TEST(AnswersGitHub, RepositoryAndPlans) {
    EXPECT_EQ(text(encode_github_repository({"octo", "hello"})), R"({"owner":"octo","name":"hello"})");
    github::GitHubRequestPlan pulls{.method = "GET", .path = "/repos/octo/hello/pulls",
                                    .query = {{"state", "open"}, {"per_page", "50"}, {"Base", "main"}}};
    EXPECT_EQ(text(encode_github_request_plan(pulls)),
              R"({"host":"api","method":"GET","path":"/repos/octo/hello/pulls","query":{"Base":"main","per_page":"50",)"
              R"("state":"open"},"requiresAuthentication":true})");
    github::GitHubRequestPlan device{.host = github::GitHubHost::Web, .method = "POST", .path = "/login/device/code",
                                     .body = R"({"client_id":"x"})", .requires_authentication = false};
    EXPECT_EQ(text(encode_github_request_plan(device)),
              R"({"host":"web","method":"POST","path":"/login/device/code","query":{},"body":"{\"client_id\":\"x\"}",)"
              R"("requiresAuthentication":false})");
}

TEST(AnswersCommunity, TopicsSearchAndCategories) {
    discourse::DiscourseTopicSummary topic{.id = 1, .slug = "hi", .title = "Hi", .posts_count = 2};
    const std::string topic_text =
        R"({"id":1,"slug":"hi","title":"Hi","postsCount":2,"replyCount":0,"views":0,"likeCount":0,"categoryId":null,)"
        R"("createdAt":null,"lastPostedAt":null,"lastPosterUsername":null,"pinned":false,"closed":false,"archived":false})";
    EXPECT_EQ(text(encode_discourse_topics({{topic}, std::nullopt})),
              R"({"topics":[)" + topic_text + R"(],"moreTopicsUrl":null})");
    EXPECT_EQ(text(encode_discourse_topics({{}, "/latest.json?page=1"})),
              R"({"topics":[],"moreTopicsUrl":"/latest.json?page=1"})");
    EXPECT_EQ(text(encode_discourse_search({})), R"({"topics":[],"posts":[]})");
    discourse::DiscoursePost post{.id = 9, .post_number = 1, .username = "ann", .cooked = "<p>x</p>", .reads = 3};
    EXPECT_EQ(text(encode_discourse_topic({1, "Hi", "hi", {post}})),
              R"({"id":1,"title":"Hi","slug":"hi","posts":[{"id":9,"postNumber":1,"username":"ann","name":null,)"
              R"("cooked":"<p>x</p>","createdAt":null,"updatedAt":null,"replyCount":0,"reads":3}]})");
    EXPECT_EQ(text(encode_discourse_categories({{5, "Help", "help", std::nullopt, 12, std::nullopt}})),
              R"({"categories":[{"id":5,"name":"Help","slug":"help","color":null,"topicCount":12,"descriptionText":null}]})");
}

TEST(AnswersCommunity, AuthorizationSteps) {
    EXPECT_EQ(text(encode_discourse_authorization_response({"f1", "https://forum/user-api-key/new?x=1", 1700000600})),
              R"({"flowId":"f1","authorizationUrl":"https://forum/user-api-key/new?x=1","expiresAt":1700000600})");
    EXPECT_EQ(text(encode_discourse_authorization_credential({"k", 4})), R"({"userApiKey":"k","apiVersion":4})");
}

}  // namespace
}  // namespace ombly
