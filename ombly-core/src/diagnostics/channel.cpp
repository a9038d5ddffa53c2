#include "diagnostics/channel.h"

#include <array>
#include <cstdio>
#include <vector>

#include "base/text/ascii_case.h"
#include "diagnostics/record.h"
#include "diagnostics/timestamp.h"

namespace ombly::diagnostics::channel {

namespace {

constexpr std::array<std::string_view, 12> kRoots = {"app",    "editor", "perf",  "lsp",    "vcs",    "run",
                                                     "debug",  "terminal", "remote", "agent", "update", "plugins"};

std::vector<std::string_view> split_segments(std::string_view channel) {
    std::vector<std::string_view> segments;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = channel.find('/', start);
        segments.push_back(channel.substr(start, slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
        if (segments.size() > 3) break;  // more than three is a bad shape however long
    }
    return segments;
}

bool is_reserved_stem(std::string_view stem) {
    if (stem == "con" || stem == "prn" || stem == "aux" || stem == "nul") return true;
    return stem.size() == 4 && (stem.substr(0, 3) == "com" || stem.substr(0, 3) == "lpt") && stem[3] >= '1' &&
           stem[3] <= '9';
}

std::string format_folder_time(const CivilTime& time) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02u-%02u-%02u", static_cast<int>(time.year), time.month,
                  time.day, time.hour, time.minute, time.second);
    return text;
}

}  // namespace

RecordResult<ChannelRoot> channel_root(std::string_view text) {
    for (std::size_t i = 0; i < kRoots.size(); ++i) {
        if (kRoots[i] == text) return static_cast<ChannelRoot>(i);
    }
    return fail(errors::unknown_channel_root());
}

RecordStatus validate_segment(std::string_view segment) {
    if (segment.empty() || segment.size() > 64) return fail(errors::invalid_channel_segment());
    const auto lower_or_digit = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); };
    if (!lower_or_digit(segment.front())) return fail(errors::invalid_channel_segment());
    for (char c : segment) {
        if (!lower_or_digit(c) && c != '_' && c != '-' && c != '.') return fail(errors::invalid_channel_segment());
    }
    if (segment.back() == '.') return fail(errors::invalid_channel_segment());
    if (is_reserved_stem(segment.substr(0, segment.find('.')))) return fail(errors::invalid_channel_segment());
    return Ok{};
}

RecordResult<std::string> validate_channel(std::string_view channel) {
    const auto segments = split_segments(channel);
    auto root = channel_root(segments.front());
    if (!root) return fail(std::move(root).error());
    const bool plugins = *root == ChannelRoot::Plugins;
    const bool shape_ok = segments.size() == 1 || (segments.size() == 2 && !plugins) ||
                          (segments.size() == 3 && plugins && segments[2] == "host");
    if (!shape_ok) return fail(errors::unsupported_channel_shape());
    for (std::size_t i = 1; i < segments.size(); ++i) {
        if (auto ok = validate_segment(segments[i]); !ok) return fail(std::move(ok).error());
    }
    return std::string(channel);
}

std::string_view channel_category(std::string_view channel) {
    const std::string_view root = channel.substr(0, channel.find('/'));
    if (root == "lsp" || root == "editor") return "language";
    if (root == "vcs") return "git";
    if (root == "run" || root == "debug" || root == "terminal") return "run";
    if (root == "perf") return "performance";
    if (root == "plugins") return "plugins";
    return "application";
}

std::string_view category_of(std::string_view target) {
    const std::size_t end = target.find_first_of("./[:");
    if (target.substr(0, end).size() > 16) return "application";
    const std::string prefix = text::to_ascii_lower(target.substr(0, end));
    for (std::string_view word : {"lsp", "index", "editor", "language"}) {
        if (prefix == word) return "language";
    }
    for (std::string_view word : {"run", "debug", "build", "maven", "gradle"}) {
        if (prefix == word) return "run";
    }
    if (prefix == "git" || prefix == "vcs") return "git";
    for (std::string_view word : {"fps", "perf", "memory", "performance"}) {
        if (prefix == word) return "performance";
    }
    for (std::string_view word : {"plugin", "module", "plugins"}) {
        if (prefix == word) return "plugins";
    }
    return "application";
}

std::string relative_file_path(std::string_view channel, const std::set<std::string>& existing, std::uint32_t rotation) {
    const bool own_file = existing.size() < kMaxChannelFiles || existing.contains(std::string(channel));
    std::string path(own_file ? channel : kOverflowStem);
    if (rotation != 0) path.append("~").append(std::to_string(rotation));
    path.append(".log");
    return path;
}

RecordResult<std::string> plugin_files_path(std::string_view plugin_id) {
    if (auto ok = validate_segment(plugin_id); !ok) return fail(std::move(ok).error());
    return "plugins/" + std::string(plugin_id) + "/files/";
}

RecordResult<ResolveLogChannelResponse> resolve_log_channel(const ResolveLogChannelRequest& request) {
    if (auto ok = validate_channel(request.channel); !ok) return fail(std::move(ok).error());
    for (const std::string& name : request.existing_channels) {
        if (auto ok = validate_channel(name); !ok) return fail(std::move(ok).error());
    }
    ResolveLogChannelResponse response;
    const auto segments = split_segments(request.channel);
    if (segments.size() == 3) {
        auto path = plugin_files_path(segments[1]);
        if (!path) return fail(std::move(path).error());
        response.plugin_files_path = std::move(path).value();
    }
    response.category = channel_category(request.channel);
    response.relative_path = relative_file_path(request.channel, request.existing_channels, request.rotation_index);
    return response;
}

RecordResult<std::string> session_directory_name(std::string_view started, std::string_view session_id) {
    if (!record::is_session_uuid(session_id)) return fail(errors::invalid_session_uuid());
    const auto instant = parse_rfc3339(started);
    if (!instant) return fail(errors::invalid_timestamp());
    CivilTime civil = civil_from_seconds(instant->seconds);
    if (instant->leap_second) civil.second = 60;
    std::string name = format_folder_time(civil);
    name.push_back('_');
    for (char c : session_id.substr(0, 8)) name.push_back(c >= 'A' && c <= 'F' ? static_cast<char>(c - 'A' + 'a') : c);
    if (auto parsed = parse_session_directory_name(name); !parsed) return fail(std::move(parsed).error());
    return name;
}

RecordResult<std::string> session_folder_path(std::string_view started, std::string_view session_id) {
    auto name = session_directory_name(started, session_id);
    if (!name) return fail(std::move(name).error());
    return "sessions/" + std::move(name).value();
}

RecordResult<SessionDirectoryName> parse_session_directory_name(std::string_view name) {
    if (name.size() != 28 || name.find('_') != 19) return fail(errors::invalid_session_directory_name());
    const std::string_view short_id = name.substr(20);
    for (char c : short_id) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return fail(errors::invalid_session_directory_name());
    }
    // "YYYY-MM-DDTHH-MM-SS": reading it back as RFC 3339 and formatting it again must give
    // the same bytes, which rules out missing padding and impossible dates.
    std::string as_rfc(name.substr(0, 19));
    if (as_rfc[13] != '-' || as_rfc[16] != '-') return fail(errors::invalid_session_directory_name());
    as_rfc[13] = ':';
    as_rfc[16] = ':';
    as_rfc.push_back('Z');
    const auto instant = parse_rfc3339(as_rfc);
    if (!instant || instant->leap_second) return fail(errors::invalid_session_directory_name());
    if (format_folder_time(civil_from_seconds(instant->seconds)) != name.substr(0, 19))
        return fail(errors::invalid_session_directory_name());
    return SessionDirectoryName{format_utc_seconds(*instant), std::string(short_id)};
}

}  // namespace ombly::diagnostics::channel
