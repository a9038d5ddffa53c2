#include "git/reads/console_presentation_response.h"

#include <tuple>

#include "codec/codec.h"

template <>
struct ombly::codec::Record<ombly::ConsoleCommandSegment> {
    using T = ombly::ConsoleCommandSegment;
    static constexpr std::string_view name = "CommandSegment";
    static constexpr auto fields = std::tuple{required("id", &T::id),       required("kind", &T::kind),   required("text", &T::text),
                                              required("preview", &T::preview), required("count", &T::count), required("matches", &T::matches)};
};

template <>
struct ombly::codec::Record<ombly::ConsoleOutputChunk> {
    using T = ombly::ConsoleOutputChunk;
    static constexpr std::string_view name = "OutputChunk";
    static constexpr auto fields = std::tuple{
        required("id", &T::id),         required("start", &T::start),     required("end", &T::end),
        required("kind", &T::kind),     required("count", &T::count),     required("added", &T::added),
        required("updated", &T::updated), required("deleted", &T::deleted), required("matches", &T::matches)};
};

template <>
struct ombly::codec::Record<ombly::ConsoleEntry> {
    using T = ombly::ConsoleEntry;
    static constexpr std::string_view name = "ConsoleEntry";
    static constexpr auto fields = std::tuple{
        required("id", &T::id),         required("repositoryLabel", &T::repository_label), required("command", &T::command),
        required("output", &T::output), required("failed", &T::failed),                    optional("notice", &T::notice).null_when_none()};
};

template <>
struct ombly::codec::Record<ombly::ConsoleMatchGroup> {
    using T = ombly::ConsoleMatchGroup;
    static constexpr std::string_view name = "MatchGroup";
    static constexpr auto fields = std::tuple{required("matches", &T::matches), required("id", &T::id), required("recordIds", &T::record_ids)};
};

template <>
struct ombly::codec::Record<ombly::ConsoleMatch> {
    using T = ombly::ConsoleMatch;
    static constexpr std::string_view name = "ConsoleMatch";
    static constexpr auto fields = std::tuple{required("recordId", &T::record_id), required("fragmentId", &T::fragment_id),
                                              optional("lineIndex", &T::line_index).null_when_none()};
};

template <>
struct ombly::codec::Record<ombly::ConsolePresentation> {
    using T = ombly::ConsolePresentation;
    static constexpr std::string_view name = "ConsolePresentation";
    static constexpr auto fields = std::tuple{required("entries", &T::entries), required("groups", &T::groups),
                                              required("matches", &T::matches), required("totalMatches", &T::total_matches)};
};

namespace ombly {

json::Value encode_console_presentation(const ConsolePresentation& presentation) { return codec::encode(presentation); }

}  // namespace ombly
