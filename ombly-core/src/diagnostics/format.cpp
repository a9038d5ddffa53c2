#include "diagnostics/format.h"

#include <algorithm>

#include "diagnostics/query_v2.h"
#include "json/writer.h"

namespace ombly::diagnostics {

namespace {

constexpr std::size_t kLineLimit = 10000;
constexpr std::size_t kByteLimit = 4194304;
constexpr std::size_t kEnvironmentLimit = 65536;
constexpr std::size_t kPluginLimit = 1000;

RecordError over_budget() { return {-32062, "Log copy input exceeds budget"}; }
RecordError not_canonical() { return {-32063, "Expected canonical redacted log record"}; }

std::size_t saturating_add(std::size_t a, std::size_t b) { return a > SIZE_MAX - b ? SIZE_MAX : a + b; }

bool within_budget(const FormatLogRecordsRequest& request) {
    if (request.lines.size() > kLineLimit) return false;
    std::size_t bytes = 0;
    for (const std::string& line : request.lines) bytes = saturating_add(bytes, saturating_add(line.size(), 1));
    if (bytes > kByteLimit) return false;
    if (const auto& environment = request.environment) {
        if (environment->plugins.size() > kPluginLimit) return false;
        std::size_t total = saturating_add(saturating_add(environment->app_version.size(), environment->os_version.size()),
                                           environment->architecture.size());
        for (const std::string& plugin : environment->plugins) total = saturating_add(total, plugin.size());
        if (total > kEnvironmentLimit) return false;
    }
    return true;
}

std::string json_text(const json::Value& value) {
    std::string out;
    if (!json::append(out, value)) return "\"\"";
    return out;
}

void write_pretty_into(std::string& out, const json::Value& value, std::size_t depth) {
    const auto indent = [&](std::size_t level) {
        out.push_back('\n');
        out.append(level * 2, ' ');
    };
    if (const json::Array* items = value.if_array()) {
        if (items->empty()) {
            out.append("[]");
            return;
        }
        out.push_back('[');
        for (std::size_t i = 0; i < items->size(); ++i) {
            if (i > 0) out.push_back(',');
            indent(depth + 1);
            write_pretty_into(out, (*items)[i], depth + 1);
        }
        indent(depth);
        out.push_back(']');
        return;
    }
    if (const json::Object* members = value.if_object()) {
        if (members->empty()) {
            out.append("{}");
            return;
        }
        out.push_back('{');
        bool first = true;
        for (const json::Member& member : *members) {
            if (!first) out.push_back(',');
            first = false;
            indent(depth + 1);
            json::append_string(out, member.key);
            out.append(": ");
            write_pretty_into(out, member.value, depth + 1);
        }
        indent(depth);
        out.push_back('}');
        return;
    }
    json::append(out, value);
}

std::size_t longest_backquote_run(const std::vector<std::string>& lines) {
    std::size_t longest = 0;
    for (const std::string& line : lines) {
        std::size_t run = 0;
        for (char c : line) {
            run = c == '`' ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

json::Value encode_environment(const LogRecordsEnvironment& environment) {
    json::Object object;
    object.append_new("appVersion", json::Value(environment.app_version));
    object.append_new("osVersion", json::Value(environment.os_version));
    object.append_new("architecture", json::Value(environment.architecture));
    json::Array plugins;
    for (const std::string& plugin : environment.plugins) plugins.push_back(json::Value(plugin));
    object.append_new("plugins", json::Value(std::move(plugins)));
    return json::Value(std::move(object));
}

std::string markdown(const FormatLogRecordsRequest& request) {
    std::string text = "**Ombly**";
    if (const auto& environment = request.environment) {
        for (const std::string* value : {&environment->app_version, &environment->os_version, &environment->architecture}) {
            text.append(" \xC2\xB7 ").append(json_text(json::Value(*value)));
        }
        if (!environment->plugins.empty()) {
            json::Array plugins;
            for (const std::string& plugin : environment->plugins) plugins.push_back(json::Value(plugin));
            text.append("\n\nPlugins: ").append(json_text(json::Value(std::move(plugins))));
        }
    }
    const std::string fence(std::max<std::size_t>(longest_backquote_run(request.lines) + 1, 3), '`');
    text.append("\n\n").append(fence).append("ndjson\n");
    for (const std::string& line : request.lines) text.append(line).push_back('\n');
    text.append(fence).push_back('\n');
    return text;
}

}  // namespace

json::Value encode_structured_log_record(const LogRecord& record) {
    json::Object object;
    object.append_new("ts", json::Value(record.ts));
    object.append_new("level", json::Value(level_name(record.level)));
    object.append_new("seq", json::Value(record.seq));
    object.append_new("event", json::Value(record.event));
    if (record.op) object.append_new("op", json::Value(*record.op));
    object.append_new("msg", json::Value(record.msg));
    json::Object fields;
    for (const auto& [key, value] : record.context) fields.append_new(key, json::Value(value));
    object.append_new("fields", json::Value(std::move(fields)));
    return json::Value(std::move(object));
}

json::Value encode_structured_log_records(const std::vector<LogRecord>& records) {
    json::Array items;
    items.reserve(records.size());
    for (const LogRecord& record : records) items.push_back(encode_structured_log_record(record));
    return json::Value(std::move(items));
}

std::string write_pretty(const json::Value& value) {
    std::string out;
    write_pretty_into(out, value, 0);
    return out;
}

RecordResult<std::string> format_log_records(const FormatLogRecordsRequest& request) {
    if (!within_budget(request)) return fail(over_budget());
    std::vector<LogRecord> records;
    records.reserve(request.lines.size());
    for (const std::string& line : request.lines) {
        auto parsed = record::parse_line(line);
        if (!parsed) return fail(std::move(parsed).error());
        auto* record = std::get_if<LogRecord>(&*parsed);
        if (!record) return fail(not_canonical());
        if (record::render_record(query_v2::redact_record(*record)) != line) return fail(not_canonical());
        records.push_back(std::move(*record));
    }
    if (request.format == LogRecordsFormat::Markdown) return markdown(request);
    if (request.environment) {
        json::Object object;
        object.append_new("environment", encode_environment(*request.environment));
        object.append_new("records", encode_structured_log_records(records));
        return write_pretty(json::Value(std::move(object)));
    }
    if (records.size() == 1) return write_pretty(encode_structured_log_record(records.front()));
    return write_pretty(encode_structured_log_records(records));
}

}  // namespace ombly::diagnostics
