#include "git/fetch_arguments.h"

#include <cstdint>
#include <optional>

#include "base/text/utf8.h"
#include "base/text/white_space.h"

namespace ombly::git {
namespace {

constexpr std::string_view remote_name_error = "Fetch requires a remote name";
constexpr std::string_view tag_prune_error = "Tag pruning requires pruning stale references";

bool is_control(std::uint32_t c) {
    return c <= 0x1F || (c >= 0x7F && c <= 0x9F);
}

bool is_forbidden_punctuation(std::uint32_t c) {
    return c == ':' || c == '\\' || c == '~' || c == '^' || c == '?' || c == '*' || c == '[';
}

// Ill-formed UTF-8 (overlong forms, encoded surrogates, truncated sequences) is refused too.
bool has_only_allowed_characters(std::string_view name) {
    std::size_t at = 0;
    while (at < name.size()) {
        const std::optional<char32_t> c = text::next_scalar(name, at);
        if (!c || is_control(*c) || text::is_white_space(*c) || is_forbidden_punctuation(*c)) return false;
    }
    return true;
}

bool has_part_ending_in_lock(std::string_view name) {
    constexpr std::string_view lock = ".lock";
    while (true) {
        const std::size_t slash = name.find('/');
        const std::string_view part = name.substr(0, slash);
        if (part.ends_with(lock)) return true;
        if (slash == std::string_view::npos) return false;
        name.remove_prefix(slash + 1);
    }
}

void append_tag_argument(TagFetchMode tags, std::vector<std::string>& arguments) {
    switch (tags) {
        case TagFetchMode::Inherit: return;
        case TagFetchMode::All: arguments.emplace_back("--tags"); return;
        case TagFetchMode::None: arguments.emplace_back("--no-tags"); return;
        case TagFetchMode::Prune: arguments.emplace_back("--prune-tags"); return;
    }
}

void append_submodule_argument(SubmoduleFetchMode submodules, std::vector<std::string>& arguments) {
    switch (submodules) {
        case SubmoduleFetchMode::Inherit: return;
        case SubmoduleFetchMode::No: arguments.emplace_back("--recurse-submodules=no"); return;
        case SubmoduleFetchMode::OnDemand: arguments.emplace_back("--recurse-submodules=on-demand"); return;
        case SubmoduleFetchMode::Yes: arguments.emplace_back("--recurse-submodules=yes"); return;
    }
}

}  // namespace

bool is_valid_fetch_remote_name(std::string_view name) {
    if (name.empty()) return false;
    if (name.starts_with('.') || name.starts_with('-') || name.starts_with('/')) return false;
    if (name.ends_with('.') || name.ends_with('/')) return false;
    for (const std::string_view sequence : {"..", "//", "@{"}) {
        if (name.find(sequence) != std::string_view::npos) return false;
    }
    if (has_part_ending_in_lock(name)) return false;
    return has_only_allowed_characters(name);
}

CoreResult<std::vector<std::string>> fetch_arguments(const GitFetchOptions& options) {
    if (options.remote && !is_valid_fetch_remote_name(*options.remote)) {
        return fail(core_error_from_message(std::string(remote_name_error)));
    }
    if (options.tags == TagFetchMode::Prune && !options.prune) {
        return fail(core_error_from_message(std::string(tag_prune_error)));
    }

    std::vector<std::string> arguments{"--no-pager", "-c", "color.ui=false", "-c",
                                       "core.quotepath=false", "fetch", "--progress"};
    if (!options.remote) arguments.emplace_back("--all");
    arguments.emplace_back(options.prune ? "--prune" : "--no-prune");
    append_tag_argument(options.tags, arguments);
    append_submodule_argument(options.submodules, arguments);
    if (options.remote) {
        arguments.emplace_back("--");
        arguments.push_back(*options.remote);
    }
    return arguments;
}

}  // namespace ombly::git
