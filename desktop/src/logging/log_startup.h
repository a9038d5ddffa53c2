// Starting file logging once per process: folders, the persisted setting, the probe of the
// custom folder, the expired-log sweeps, the first file, the runtime, the writer thread, the
// crash hook and the session's start-up records; or, when that fails, the standard-error
// fallback. Either way the caller gets exactly one handle.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "base/result.h"
#include "logging/log_runtime.h"

namespace ombly::logging {

// What start-up needs of the application: its folders, identifier, version and event sink.
struct LoggingEnvironment {
    std::optional<std::filesystem::path> local_data;  // $XDG_DATA_HOME/<identifier>
    std::optional<std::filesystem::path> config_dir;  // $XDG_CONFIG_HOME/<identifier>
    std::filesystem::path temp_dir;
    std::string identifier;
    std::string version;
    FallbackEventSink events;
};

Result<std::shared_ptr<LoggingHandle>, std::string> start_file_logging(const LoggingEnvironment& environment);
std::shared_ptr<LoggingHandle> start_fallback_logging(const LoggingEnvironment& environment, const std::string& error);
std::string new_session_id();

}  // namespace ombly::logging
