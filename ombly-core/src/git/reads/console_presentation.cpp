#include "git/reads/console_presentation.h"

#include <array>
#include <tuple>

#include "codec/codec.h"

namespace ombly::codec {

template <>
struct Record<git::reads::console::ConsoleCommandFragment> {
    using T = git::reads::console::ConsoleCommandFragment;
    static constexpr std::string_view name = "ConsoleCommandFragment";
    static constexpr auto fields = std::tuple{
        required("id", &T::id),
        required("kind", &T::kind),
        required("text", &T::text),
        required("preview", &T::preview),
        required("count", &T::count),
        required("matches", &T::matches),
    };
};

template <>
struct Record<git::reads::console::ConsoleOutputFragment> {
    using T = git::reads::console::ConsoleOutputFragment;
    static constexpr std::string_view name = "ConsoleOutputFragment";
    static constexpr auto fields = std::tuple{
        required("id", &T::id),
        required("start", &T::start),
        required("end", &T::end),
        required("kind", &T::kind),
        required("count", &T::count),
        required("added", &T::added),
        required("updated", &T::updated),
        required("deleted", &T::deleted),
        required("matches", &T::matches),
    };
};

template <>
struct Enum<git::reads::console::ConsoleNotice> {
    static constexpr std::array<std::string_view, 3> tokens = {"waitingForOutput", "completedWithoutOutput",
                                                               "fetchUnchanged"};
};

template <>
struct Record<git::reads::console::ConsoleEntry> {
    using T = git::reads::console::ConsoleEntry;
    static constexpr std::string_view name = "ConsoleEntry";
    static constexpr auto fields = std::tuple{
        required("id", &T::id),
        required("repositoryLabel", &T::repository_label),
        required("command", &T::command),
        required("output", &T::output),
        required("failed", &T::failed),
        optional("notice", &T::notice).null_when_none(),
    };
};

template <>
struct Record<git::reads::console::ConsoleGroup> {
    using T = git::reads::console::ConsoleGroup;
    static constexpr std::string_view name = "ConsoleGroup";
    static constexpr auto fields = std::tuple{
        required("matches", &T::matches),
        required("id", &T::id),
        required("recordIds", &T::record_ids),
    };
};

template <>
struct Record<git::reads::console::ConsoleMatch> {
    using T = git::reads::console::ConsoleMatch;
    static constexpr std::string_view name = "ConsoleMatch";
    static constexpr auto fields = std::tuple{
        required("recordId", &T::record_id),
        required("fragmentId", &T::fragment_id),
        optional("lineIndex", &T::line_index).null_when_none(),
    };
};

template <>
struct Record<git::reads::console::ConsolePresentation> {
    using T = git::reads::console::ConsolePresentation;
    static constexpr std::string_view name = "ConsolePresentation";
    static constexpr auto fields = std::tuple{
        required("entries", &T::entries),
        required("groups", &T::groups),
        required("matches", &T::matches),
        required("totalMatches", &T::total_matches),
    };
};

}  // namespace ombly::codec

namespace ombly::git::reads {

json::Value encode_console_presentation(git::reads::console::ConsolePresentation presentation) {
    return codec::encode(presentation);
}

}  // namespace ombly::git::reads
