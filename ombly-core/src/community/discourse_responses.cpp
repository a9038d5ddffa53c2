#include "community/discourse_responses.h"

#include <tuple>

#include "codec/codec.h"

namespace ombly::discourse {
namespace {

struct DiscourseCategoriesResponse {
    std::vector<DiscourseCategory> categories;
};

}  // namespace
}  // namespace ombly::discourse

namespace ombly::codec {

template <>
struct Record<discourse::DiscourseTopicSummary> {
    using T = discourse::DiscourseTopicSummary;
    static constexpr std::string_view name = "DiscourseTopicSummary";
    static constexpr auto fields = std::tuple{
        required("id", &T::id),
        required("slug", &T::slug),
        required("title", &T::title),
        required("postsCount", &T::posts_count),
        required("replyCount", &T::reply_count),
        required("views", &T::views),
        required("likeCount", &T::like_count),
        optional("categoryId", &T::category_id).null_when_none(),
        optional("createdAt", &T::created_at).null_when_none(),
        optional("lastPostedAt", &T::last_posted_at).null_when_none(),
        optional("lastPosterUsername", &T::last_poster_username).null_when_none(),
        required("pinned", &T::pinned),
        required("closed", &T::closed),
        required("archived", &T::archived),
    };
};

template <>
struct Record<discourse::DiscoursePost> {
    using T = discourse::DiscoursePost;
    static constexpr std::string_view name = "DiscoursePost";
    static constexpr auto fields = std::tuple{
        required("id", &T::id),
        required("postNumber", &T::post_number),
        required("username", &T::username),
        optional("name", &T::name).null_when_none(),
        required("cooked", &T::cooked),
        optional("createdAt", &T::created_at).null_when_none(),
        optional("updatedAt", &T::updated_at).null_when_none(),
        required("replyCount", &T::reply_count),
        required("reads", &T::reads),
    };
};

template <>
struct Record<discourse::DiscourseTopicsResponse> {
    using T = discourse::DiscourseTopicsResponse;
    static constexpr std::string_view name = "DiscourseTopicsResponse";
    static constexpr auto fields = std::tuple{
        required("topics", &T::topics),
        optional("moreTopicsUrl", &T::more_topics_url).null_when_none(),
    };
};

template <>
struct Record<discourse::DiscourseTopicDetail> {
    using T = discourse::DiscourseTopicDetail;
    static constexpr std::string_view name = "DiscourseTopicDetail";
    static constexpr auto fields = std::tuple{
        required("id", &T::id),
        required("title", &T::title),
        required("slug", &T::slug),
        required("posts", &T::posts),
    };
};

template <>
struct Record<discourse::DiscourseSearchResponse> {
    using T = discourse::DiscourseSearchResponse;
    static constexpr std::string_view name = "DiscourseSearchResponse";
    static constexpr auto fields = std::tuple{required("topics", &T::topics), required("posts", &T::posts)};
};

template <>
struct Record<discourse::DiscourseCategory> {
    using T = discourse::DiscourseCategory;
    static constexpr std::string_view name = "DiscourseCategory";
    static constexpr auto fields = std::tuple{
        required("id", &T::id),
        required("name", &T::name),
        required("slug", &T::slug),
        optional("color", &T::color).null_when_none(),
        required("topicCount", &T::topic_count),
        optional("descriptionText", &T::description_text).null_when_none(),
    };
};

template <>
struct Record<discourse::DiscourseCategoriesResponse> {
    using T = discourse::DiscourseCategoriesResponse;
    static constexpr std::string_view name = "DiscourseCategoriesResponse";
    static constexpr auto fields = std::tuple{required("categories", &T::categories)};
};

template <>
struct Record<discourse::DiscourseAuthorizationBeginResponse> {
    using T = discourse::DiscourseAuthorizationBeginResponse;
    static constexpr std::string_view name = "DiscourseAuthorizationBeginResponse";
    static constexpr auto fields = std::tuple{
        required("flowId", &T::flow_id),
        required("authorizationUrl", &T::authorization_url),
        required("expiresAt", &T::expires_at),
    };
};

template <>
struct Record<discourse::DiscourseAuthorizationCredential> {
    using T = discourse::DiscourseAuthorizationCredential;
    static constexpr std::string_view name = "DiscourseAuthorizationCredential";
    static constexpr auto fields = std::tuple{
        required("userApiKey", &T::user_api_key),
        required("apiVersion", &T::api_version),
    };
};

}  // namespace ombly::codec

namespace ombly {

json::Value encode_discourse_topics(discourse::DiscourseTopicsResponse response) { return codec::encode(response); }

json::Value encode_discourse_topic(discourse::DiscourseTopicDetail topic) { return codec::encode(topic); }

json::Value encode_discourse_search(discourse::DiscourseSearchResponse response) { return codec::encode(response); }

json::Value encode_discourse_categories(std::vector<discourse::DiscourseCategory> categories) {
    return codec::encode(discourse::DiscourseCategoriesResponse{std::move(categories)});
}

json::Value encode_discourse_authorization_response(discourse::DiscourseAuthorizationBeginResponse response) {
    return codec::encode(response);
}

json::Value encode_discourse_authorization_credential(discourse::DiscourseAuthorizationCredential credential) {
    return codec::encode(credential);
}

}  // namespace ombly
