// Answers of the community forum commands: topic lists, one topic with its posts, search
// results, the categories, and the two steps of the forum's user-API-key authorization.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/value.h"

namespace ombly::discourse {

struct DiscourseTopicSummary {
    std::uint64_t id = 0;
    std::string slug;
    std::string title;
    std::uint64_t posts_count = 0;
    std::uint64_t reply_count = 0;
    std::uint64_t views = 0;
    std::uint64_t like_count = 0;
    std::optional<std::uint64_t> category_id;
    std::optional<std::string> created_at;
    std::optional<std::string> last_posted_at;
    std::optional<std::string> last_poster_username;
    bool pinned = false;
    bool closed = false;
    bool archived = false;
    friend bool operator==(const DiscourseTopicSummary&, const DiscourseTopicSummary&) = default;
};

struct DiscoursePost {
    std::uint64_t id = 0;
    std::uint64_t post_number = 0;
    std::string username;
    std::optional<std::string> name;
    // The post as the forum renders it, in HTML.
    std::string cooked;
    std::optional<std::string> created_at;
    std::optional<std::string> updated_at;
    std::uint64_t reply_count = 0;
    std::uint64_t reads = 0;
    friend bool operator==(const DiscoursePost&, const DiscoursePost&) = default;
};

struct DiscourseTopicsResponse {
    std::vector<DiscourseTopicSummary> topics;
    // None on the last page.
    std::optional<std::string> more_topics_url;
    friend bool operator==(const DiscourseTopicsResponse&, const DiscourseTopicsResponse&) = default;
};

struct DiscourseTopicDetail {
    std::uint64_t id = 0;
    std::string title;
    std::string slug;
    std::vector<DiscoursePost> posts;
    friend bool operator==(const DiscourseTopicDetail&, const DiscourseTopicDetail&) = default;
};

struct DiscourseSearchResponse {
    std::vector<DiscourseTopicSummary> topics;
    std::vector<DiscoursePost> posts;
    friend bool operator==(const DiscourseSearchResponse&, const DiscourseSearchResponse&) = default;
};

struct DiscourseCategory {
    std::uint64_t id = 0;
    std::string name;
    std::string slug;
    std::optional<std::string> color;
    std::uint64_t topic_count = 0;
    std::optional<std::string> description_text;
    friend bool operator==(const DiscourseCategory&, const DiscourseCategory&) = default;
};

struct DiscourseAuthorizationBeginResponse {
    std::string flow_id;
    std::string authorization_url;
    // Seconds since the Unix epoch.
    std::uint64_t expires_at = 0;
    friend bool operator==(const DiscourseAuthorizationBeginResponse&, const DiscourseAuthorizationBeginResponse&) = default;
};

struct DiscourseAuthorizationCredential {
    std::string user_api_key;
    std::uint64_t api_version = 0;
    friend bool operator==(const DiscourseAuthorizationCredential&, const DiscourseAuthorizationCredential&) = default;
};

}  // namespace ombly::discourse

namespace ombly {

json::Value encode_discourse_topics(discourse::DiscourseTopicsResponse response);
json::Value encode_discourse_topic(discourse::DiscourseTopicDetail topic);
json::Value encode_discourse_search(discourse::DiscourseSearchResponse response);
// {"categories": [...]}
json::Value encode_discourse_categories(std::vector<discourse::DiscourseCategory> categories);
json::Value encode_discourse_authorization_response(discourse::DiscourseAuthorizationBeginResponse response);
json::Value encode_discourse_authorization_credential(discourse::DiscourseAuthorizationCredential credential);

}  // namespace ombly
