// Moving the application log to a folder the user picked or back to the default folder,
// without ending the session, and settling the custom folder left behind.
#pragma once

#include <optional>
#include <string>

#include "base/result.h"
#include "json/value.h"
#include "logging/log_runtime.h"

namespace ombly::logging {

struct LogDirectoryChange {
    LogSettingsSnapshot settings;
    std::optional<std::string> previous_custom_path;
    std::uint64_t previous_log_bytes = 0;
};

// `parent_path` absent, empty or white space only: back to the default folder.
Result<LogDirectoryChange, std::string> set_log_directory(LoggingHandle& handle,
                                                          const std::optional<std::string>& parent_path);
Result<LogCleanupResult, std::string> resolve_previous_log_cleanup(LoggingHandle& handle, bool remove);

json::Value encode_directory_change(const LogDirectoryChange& change);
json::Value encode_cleanup(const LogCleanupResult& result);

}  // namespace ombly::logging
