// Channel names, their categories, the log file of a channel inside a session folder and
// session folder names. Pure functions; no file is touched.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "diagnostics/record_error.h"

namespace ombly::diagnostics::channel {

enum class ChannelRoot : std::uint8_t { App, Editor, Perf, Lsp, Vcs, Run, Debug, Terminal, Remote, Agent, Update, Plugins };

inline constexpr std::size_t kMaxChannelFiles = 128;
inline constexpr std::string_view kOverflowStem = "_overflow";

RecordResult<ChannelRoot> channel_root(std::string_view text);
RecordStatus validate_segment(std::string_view segment);
RecordResult<std::string> validate_channel(std::string_view channel);
std::string_view channel_category(std::string_view channel);
std::string_view category_of(std::string_view target);
std::string relative_file_path(std::string_view channel, const std::set<std::string>& existing, std::uint32_t rotation);
RecordResult<std::string> plugin_files_path(std::string_view plugin_id);

struct ResolveLogChannelRequest {
    std::string channel;
    std::uint32_t rotation_index = 0;
    std::set<std::string> existing_channels;
};

struct ResolveLogChannelResponse {
    std::string category;
    std::optional<std::string> plugin_files_path;
    std::string relative_path;
};

RecordResult<ResolveLogChannelResponse> resolve_log_channel(const ResolveLogChannelRequest& request);

struct SessionDirectoryName {
    std::string started_at;  // "2025-03-04T05:06:07Z"
    std::string short_id;
};

RecordResult<std::string> session_directory_name(std::string_view started, std::string_view session_id);
RecordResult<std::string> session_folder_path(std::string_view started, std::string_view session_id);
RecordResult<SessionDirectoryName> parse_session_directory_name(std::string_view name);

}  // namespace ombly::diagnostics::channel
