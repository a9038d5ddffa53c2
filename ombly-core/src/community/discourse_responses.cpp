#include "community/discourse_responses.h"

#include <tuple>

#include "codec/codec.h"
#include "community/discourse_codec.h"

namespace ombly::discourse {
namespace {

struct DiscourseCategoriesResponse {
    std::vector<DiscourseCategory> categories;
};

}  // namespace
}  // namespace ombly::discourse

namespace ombly::codec {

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
