#include "diagnostics/log_level.h"

#include <string>

namespace ombly::diagnostics {

std::string_view level_name(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "DEBUG";
        case LogLevel::Info: return "INFO";
        case LogLevel::Warn: return "WARN";
        case LogLevel::Error: return "ERROR";
    }
    return "INFO";
}

std::optional<LogLevel> level_from_record_text(std::string_view text) {
    if (text == "DEBUG") return LogLevel::Debug;
    if (text == "INFO") return LogLevel::Info;
    if (text == "WARN") return LogLevel::Warn;
    if (text == "ERROR") return LogLevel::Error;
    return std::nullopt;
}

LogLevel level_from_text(std::string_view text) {
    if (text.size() > 8) return LogLevel::Info;
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    if (upper == "TRACE" || upper == "DEBUG") return LogLevel::Debug;
    if (upper == "WARN" || upper == "WARNING") return LogLevel::Warn;
    if (upper == "ERROR" || upper == "FATAL") return LogLevel::Error;
    return LogLevel::Info;
}

}  // namespace ombly::diagnostics
