// Codec tables of the forum records that the forum client also decodes from the forum's own
// replies, kept here so that every reader and writer shares them.
#pragma once

#include <tuple>

#include "codec/codec.h"
#include "community/discourse_responses.h"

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

}  // namespace ombly::codec
