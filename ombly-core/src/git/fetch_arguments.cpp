#include "git/fetch_arguments.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace ombly::git {
namespace {

constexpr std::string_view remote_name_error = "Fetch requires a remote name";
constexpr std::string_view tag_prune_error = "Tag pruning requires pruning stale references";

struct DecodedCodePoint {
    std::uint32_t value = 0;
    std::size_t length = 0;
};

// Decodes the well-formed UTF-8 sequence at the front of `text`; overlong forms, encoded
// surrogates, values above U+10FFFF and truncated sequences give nothing.
std::optional<DecodedCodePoint> decode_utf8(std::string_view text) {
    const auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(text[at]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) return DecodedCodePoint{lead, 1};

    std::size_t length = 0;
    std::uint32_t value = 0;
    std::uint32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() < length) return std::nullopt;
    for (std::size_t at = 1; at < length; ++at) {
        if ((byte(at) & 0xC0) != 0x80) return std::nullopt;
        value = (value << 6) | (byte(at) & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF) return std::nullopt;
    if (value >= 0xD800 && value <= 0xDFFF) return std::nullopt;
    return DecodedCodePoint{value, length};
}

bool is_control(std::uint32_t c) {
    return c <= 0x1F || (c >= 0x7F && c <= 0x9F);
}

// The White_Space property of Unicode.
bool is_white_space(std::uint32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

bool is_forbidden_punctuation(std::uint32_t c) {
    return c == ':' || c == '\\' || c == '~' || c == '^' || c == '?' || c == '*' || c == '[';
}

bool has_only_allowed_characters(std::string_view name) {
    while (!name.empty()) {
        const auto decoded = decode_utf8(name);
        if (!decoded) return false;
        const std::uint32_t c = decoded->value;
        if (is_control(c) || is_white_space(c) || is_forbidden_punctuation(c)) return false;
        name.remove_prefix(decoded->length);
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
