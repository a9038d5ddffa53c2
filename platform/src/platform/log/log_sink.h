// Where libraries below the application write their log records. Until the application
// installs its log, records go to standard error, one line each, so nothing is lost before
// start-up finishes or in tools and tests that never start the application log.
#pragma once

#include <functional>
#include <string_view>

namespace ombly::platform::log {

enum class Level { Debug, Info, Warn, Error };

// Receives every record: the level, the target naming the component ("ombly_project::document_file")
// and the message. Called on the writer's own thread; must not block.
using Sink = std::function<void(Level, std::string_view target, std::string_view message)>;

// Replaces the sink for the whole process; an empty sink restores standard error.
void set_sink(Sink sink);

void write(Level level, std::string_view target, std::string_view message);
inline void debug(std::string_view target, std::string_view message) { write(Level::Debug, target, message); }
inline void info(std::string_view target, std::string_view message) { write(Level::Info, target, message); }
inline void warn(std::string_view target, std::string_view message) { write(Level::Warn, target, message); }
inline void error(std::string_view target, std::string_view message) { write(Level::Error, target, message); }

}  // namespace ombly::platform::log
