#include "logging/log_record.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <ctime>

#include "base/text/utf8.h"
#include "diagnostics/channel.h"
#include "diagnostics/log_event.h"
#include "json/reader.h"
#include "json/writer.h"
#include "logging/text_limits.h"
#include "platform/locale/calendar_time.h"
#include "platform/system/this_process.h"

namespace ombly::logging {

namespace {

std::atomic<std::uint64_t> log_sequence{1};

json::Value field_to_json(const std::string& text) {
    if (!text.empty() && (text.front() == '{' || text.front() == '[')) {
        if (auto parsed = json::parse(text)) return std::move(*parsed);
    }
    return json::Value(text);
}

bool is_bare_byte(unsigned char c) {
    static constexpr auto kBare = [] {
        std::array<bool, 256> table{};
        for (int c = 'a'; c <= 'z'; ++c) table[c] = true;
        for (int c = 'A'; c <= 'Z'; ++c) table[c] = true;
        for (int c = '0'; c <= '9'; ++c) table[c] = true;
        for (char c : std::string_view("._/-:+<>")) table[static_cast<unsigned char>(c)] = true;
        return table;
    }();
    return kBare[c];
}

void append_field_value(std::string& line, std::string_view value) {
    bool bare = !value.empty();
    for (char c : value)
        if (!is_bare_byte(static_cast<unsigned char>(c))) {
            bare = false;
            break;
        }
    if (bare) {
        line.append(value);
        return;
    }
    line.push_back('"');
    for (char c : value) {
        switch (c) {
            case '\\': line += "\\\\"; break;
            case '"': line += "\\\""; break;
            case '\n': line += "\\n"; break;
            case '\r': line += "\\r"; break;
            case '\t': line += "\\t"; break;
            default: line.push_back(c);
        }
    }
    line.push_back('"');
}

void append_padded_sequence(std::string& line, std::uint64_t sequence) {
    char digits[21];
    std::snprintf(digits, sizeof digits, "%020llu", static_cast<unsigned long long>(sequence));
    line.append(digits, 20);
}

const std::string& process_id_text() {
    static const std::string text = std::to_string(platform::system::current_process_id());
    return text;
}

void append_utc_millis(std::string& line, std::chrono::system_clock::time_point instant) {
    const auto since = instant.time_since_epoch();
    auto seconds = std::chrono::floor<std::chrono::seconds>(since);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(since - seconds).count();
    const std::time_t t = static_cast<std::time_t>(seconds.count());
    const std::tm tm = platform::locale::utc_calendar_time(t);
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(millis));
    line.append(text, static_cast<std::size_t>(n));
}

}  // namespace

std::string_view level_text(AppLogLevel level) {
    switch (level) {
        case AppLogLevel::Debug: return "DEBUG";
        case AppLogLevel::Info: return "INFO";
        case AppLogLevel::Warn: return "WARN";
        case AppLogLevel::Error: return "ERROR";
    }
    return "INFO";
}

std::string render_field_value(const json::Value& value) {
    if (const std::string* text = value.if_string()) return *text;
    auto written = json::write(value);
    if (!written) return "[unserializable]";
    return std::move(*written);
}

std::string to_snake_case(std::string_view key) {
    std::string out;
    out.reserve(key.size() + 4);
    for (std::size_t i = 0; i < key.size(); ++i) {
        const char c = key[i];
        if (c >= 'A' && c <= 'Z') {
            if (i != 0 && (out.empty() || out.back() != '_')) out.push_back('_');
            out.push_back(static_cast<char>(c - 'A' + 'a'));
        } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_') {
            out.push_back(c);
        } else {
            // Each byte of a non-ASCII character lands here; a run gives one underscore.
            if (out.empty() || out.back() != '_') out.push_back('_');
        }
    }
    const std::size_t first = out.find_first_not_of('_');
    if (first == std::string::npos) return {};
    const std::size_t last = out.find_last_not_of('_');
    return out.substr(first, last - first + 1);
}

AppLogRecord build_log_record(AppLogLevel level, std::string_view scope, std::string_view message,
                              const LogFields& fields, const ProfilePathPatterns& profile) {
    diagnostics::LogEventRequest request;
    request.scope = std::string(scope);
    request.message = std::string(message);
    for (const auto& [key, value] : fields) request.fields.emplace(key, field_to_json(value));
    diagnostics::PreparedLogEvent event = diagnostics::log_event(std::move(request));

    AppLogRecord record;
    record.level = level;
    record.scope = std::move(event.scope);
    record.message = redact_absolute_paths(redact_log_text(profile, event.message));
    for (const auto& [key, value] : event.fields) {
        std::string normalised = to_snake_case(key);
        std::string text = render_field_value(value);
        std::string redacted =
            is_sensitive_key(normalised) ? std::string("<redacted>") : redact_field_value(profile, normalised, text);
        record.fields.insert_or_assign(std::move(normalised), std::move(redacted));
    }
    record.repeat_key.reserve(record.scope.size() + record.message.size() + 16);
    record.repeat_key.append(level_text(level)).append("|").append(record.scope).append("|").append(record.message);
    record.repeat_key.append("|");
    for (const auto& [key, value] : record.fields) {
        // Lengths first, so that no two different maps render alike.
        record.repeat_key.append(std::to_string(key.size())).append(":").append(key);
        record.repeat_key.append(std::to_string(value.size())).append(":").append(value);
    }
    record.timestamp = std::chrono::system_clock::now();
    record.sequence = log_sequence.fetch_add(1, std::memory_order_relaxed);
    return record;
}

std::string format_log_line(const AppLogRecord& record, std::string_view session_id) {
    std::string line;
    line.reserve(160 + record.message.size() + record.fields.size() * 32);
    append_utc_millis(line, record.timestamp);
    line.push_back(' ');
    const std::string_view level = level_text(record.level);
    line.append(level);
    line.append(5 - level.size(), ' ');
    line.append(" [session=").append(session_id).append("] [scope=").append(record.scope).append("] ");
    line.append(record.message);
    line.append(" schema_version=1 category=").append(diagnostics::channel::category_of(record.scope));
    line.append(" sequence=");
    append_padded_sequence(line, record.sequence);
    line.append(" process_id=").append(process_id_text());
    for (const auto& [key, value] : record.fields) {
        line.push_back(' ');
        line.append(key);
        line.push_back('=');
        append_field_value(line, value);
    }
    if (line.size() >= 4096) {
        line.resize(text::utf8_boundary_at_or_below(line, 4080));
        line.append(" truncated=true");
    }
    line.push_back('\n');
    return line;
}

std::string rfc3339_utc(std::chrono::system_clock::time_point instant) {
    const auto since = instant.time_since_epoch();
    const auto seconds = std::chrono::floor<std::chrono::seconds>(since);
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds).count();
    const std::time_t t = static_cast<std::time_t>(seconds.count());
    const std::tm tm = platform::locale::utc_calendar_time(t);
    char text[48];
    int n = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                          tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    std::string out(text, static_cast<std::size_t>(n));
    if (nanos != 0) {
        if (nanos % 1000000 == 0) n = std::snprintf(text, sizeof text, ".%03lld", static_cast<long long>(nanos / 1000000));
        else if (nanos % 1000 == 0) n = std::snprintf(text, sizeof text, ".%06lld", static_cast<long long>(nanos / 1000));
        else n = std::snprintf(text, sizeof text, ".%09lld", static_cast<long long>(nanos));
        out.append(text, static_cast<std::size_t>(n));
    }
    out += "+00:00";
    return out;
}

}  // namespace ombly::logging
