#include "git/invocation_events.h"

#include "base/text/lossy_decode.h"

#include <array>

#include "git/execution_policy.h"
#include "git/progress.h"

namespace ombly::git {
namespace {

constexpr std::string_view kLineNotice = "[Git output line omitted: size limit]";
constexpr std::string_view kLimitNotice = "[Further Git output omitted: diagnostic limit]";
constexpr std::string_view kConfigNotice =
    "[Git configuration values redacted; inspect Git settings for supported values]";

std::string_view stream_token(OutputStreamKind stream) {
    return stream == OutputStreamKind::Stdout ? "stdout" : "stderr";
}

bool is_network_subcommand(std::string_view subcommand) {
    return subcommand == "push" || subcommand == "pull" || subcommand == "fetch" || subcommand == "clone";
}

// Configuration keys whose values are safe to show.
bool is_showable_config_key(std::string_view key) {
    constexpr std::array<std::string_view, 6> exact{"pull.ff", "user.name", "user.email",
                                                     "pull.rebase", "push.default", "remote.pushDefault"};
    for (const std::string_view candidate : exact) {
        if (key == candidate) return true;
    }
    if (key.starts_with("ombly.fetch.")) return true;
    if (key.starts_with("remote.") && (key.ends_with(".url") || key.ends_with(".skipFetchAll"))) return true;
    return key.starts_with("branch.") &&
           (key.ends_with(".remote") || key.ends_with(".merge") || key.ends_with(".pushRemote"));
}

// The key before the first ":" of a line that is no recognised progress line.
std::string phase_key(std::string_view text) {
    if (auto details = parse_progress(text)) return details->stage;
    const auto colon = text.find(':');
    if (colon != std::string_view::npos && colon > 0) return std::string(text.substr(0, colon));
    return {};
}

void send_output_event(const EventTarget& target, OutputStreamKind stream, const std::string& text, bool progress,
                       bool truncated) {
    json::Object event = event_head(target.operation_id, "output");
    event.append_new("invocationId", json::Value(target.invocation_id));
    event.append_new("stream", json::Value(stream_token(stream)));
    event.append_new("text", json::Value(text));
    event.append_new("progress", json::Value(progress));
    event.append_new("truncated", json::Value(truncated));
    if (auto details = parse_progress(text)) event.append_new("progressDetails", progress_json(*details));
    deliver_event(target.sink, event);
}

json::Value error_json(const CoreError& error) {
    json::Object object;
    object.append_new("code", json::Value(token_of(error.code)));
    object.append_new("message", json::Value(redact_command_text(error.message)));
    if (error.details) object.append_new("details", json::Value(redact_command_text(*error.details)));
    return json::Value(std::move(object));
}

}  // namespace

bool needs_config_redaction(const std::vector<std::string>& arguments) {
    const auto index = git::find_subcommand_index(arguments);
    if (!index || arguments[*index] != "config") return false;
    bool reads_one_key = false;
    for (const std::string& argument : arguments) {
        if (argument == "--get" || argument == "--get-all") reads_one_key = true;
    }
    return !(reads_one_key && is_showable_config_key(arguments.back()));
}

std::string OutputLimiter::line_text(const LineBuffer& line) const {
    if (line.truncated) return std::string(kLineNotice);
    return redact_command_text(text::decode_utf8_lossy(line.bytes));
}

void OutputLimiter::capture(const EventTarget& target, OutputStreamKind stream, std::string_view chunk) {
    if (stream == OutputStreamKind::Stdout && config_redaction_) {
        if (chunk.empty() || config_notice_sent_) return;
        config_notice_sent_ = true;
        send_line(target, OutputStreamKind::Stdout, std::string(kConfigNotice), false, false);
        return;
    }
    if (limit_reached_) return;
    bytes_counted_ += chunk.size();
    if (bytes_counted_ > kReportedBytes) {
        limit_reached_ = true;
        stdout_ = LineBuffer{};
        stderr_ = LineBuffer{};
        send_line(target, OutputStreamKind::Stderr, std::string(kLimitNotice), false, true);
        return;
    }
    LineBuffer& line = buffer(stream);
    for (const char byte : chunk) {
        if (line.carriage_return) {
            line.carriage_return = false;
            push_line(target, stream, byte != '\n');
            if (byte == '\n') continue;
        } else if (byte == '\n') {
            push_line(target, stream, false);
            continue;
        }
        if (byte == '\r') {
            line.carriage_return = true;
            continue;
        }
        if (line.bytes.size() >= kLongestReportedLine || line.truncated) {
            line.bytes.clear();
            line.truncated = true;
            continue;
        }
        line.bytes.push_back(byte);
    }
}

void OutputLimiter::push_line(const EventTarget& target, OutputStreamKind stream, bool progress) {
    LineBuffer& line = buffer(stream);
    std::string text = line_text(line);
    const bool truncated = line.truncated;
    line.bytes.clear();
    line.truncated = false;
    if (limit_reached_) return;
    if (++lines_sent_ == kReportedLines + 1) {
        limit_reached_ = true;
        send_line(target, stream, std::string(kLimitNotice), false, true);
        return;
    }
    send_line(target, stream, std::move(text), progress, truncated);
}

void OutputLimiter::send_line(const EventTarget& target, OutputStreamKind stream, std::string text, bool progress,
                              bool truncated) {
    std::string key = phase_key(text);
    if (held_) {
        HeldProgress held = std::move(*held_);
        held_.reset();
        const bool same_phase = held.phase == key && held.stream == stream && !(!progress && key.empty());
        if (!same_phase && held.text != text) send_output_event(target, held.stream, held.text, false, false);
    }
    if (!progress || truncated) {
        send_output_event(target, stream, text, progress, truncated);
        return;
    }
    send_output_event(target, stream, text, true, false);
    held_ = HeldProgress{std::move(text), std::move(key), stream};
}

void OutputLimiter::flush(const EventTarget& target) {
    if (limit_reached_) {
        stdout_ = LineBuffer{};
        stderr_ = LineBuffer{};
    } else {
        for (const OutputStreamKind stream : {OutputStreamKind::Stdout, OutputStreamKind::Stderr}) {
            LineBuffer& line = buffer(stream);
            if (!line.bytes.empty() || line.carriage_return || line.truncated) {
                std::string text = line_text(line);
                const bool progress = line.carriage_return;
                const bool truncated = line.truncated;
                line = LineBuffer{};
                send_line(target, stream, std::move(text), progress, truncated);
            }
        }
    }
    if (held_) {
        HeldProgress held = std::move(*held_);
        held_.reset();
        send_output_event(target, held.stream, held.text, false, false);
    }
}

std::optional<InvocationEvents> begin_invocation(ExecutionEventContext* context, const GitExecutionOptions& policy) {
    if (!context) return std::nullopt;
    const std::uint64_t id = ++context->invocation_counter;
    return InvocationEvents(*context, policy, EventTarget{context->sink, context->operation_id, id});
}

void InvocationEvents::report_started(const std::string& working_directory, const std::vector<std::string>& arguments,
                                      const std::optional<std::string>& executable) {
    output_.set_config_redaction(needs_config_redaction(arguments));
    const auto raw_index = git::find_subcommand_index(arguments);
    if (raw_index && is_network_subcommand(arguments[*raw_index])) {
        context_->current_remote_invocation = target_.invocation_id;
    }
    std::vector<std::string> redacted;
    redacted.reserve(arguments.size());
    for (const std::string& argument : arguments) redacted.push_back(redact_command_text(argument));
    const auto index = git::find_subcommand_index(redacted);
    const auto config = index && redacted[*index] != "config" ? git::temporary_config(*policy_)
                                                              : std::vector<std::pair<std::string, std::string>>{};
    json::Array temporary;
    json::Array global;
    for (const auto& [key, value] : config) {
        temporary.emplace_back(json::Array{json::Value(key), json::Value(value)});
        global.emplace_back("-c");
        global.emplace_back(key + "=" + value);
    }
    const std::size_t split = index ? *index : 0;
    json::Array display;
    for (std::size_t i = 0; i < redacted.size(); ++i) {
        (i < split ? global : display).emplace_back(redacted[i]);
    }
    json::Array all;
    for (std::string& argument : redacted) all.emplace_back(std::move(argument));

    constexpr std::array<std::string_view, 3> kSources{"user", "background", "unknown"};
    json::Object event = event_head(target_.operation_id, "started");
    event.append_new("source", json::Value(kSources[static_cast<std::size_t>(policy_->source)]));
    event.append_new("executable", executable ? json::Value(*executable) : json::Value());
    event.append_new("temporaryConfig", json::Value(std::move(temporary)));
    event.append_new("invocationId", json::Value(target_.invocation_id));
    event.append_new("workingDirectory", json::Value(working_directory));
    event.append_new("arguments", json::Value(std::move(all)));
    event.append_new("displayArguments", json::Value(std::move(display)));
    event.append_new("globalArguments", json::Value(std::move(global)));
    deliver_event(target_.sink, event);
}

void InvocationEvents::finish(std::optional<std::int32_t> exit_code, const std::optional<CoreError>& error,
                              bool expected_exit) {
    output_.flush(target_);
    const auto elapsed = std::chrono::steady_clock::now() - start_;
    const auto milliseconds = elapsed.count() < 0 ? 0 : std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    json::Object event = event_head(target_.operation_id, "finished");
    event.append_new("expectedExit", json::Value(expected_exit));
    event.append_new("invocationId", json::Value(target_.invocation_id));
    event.append_new("exitCode", exit_code ? json::Value(static_cast<std::int64_t>(*exit_code)) : json::Value());
    event.append_new("durationMilliseconds", json::Value(static_cast<std::uint64_t>(milliseconds)));
    event.append_new("error", error ? error_json(*error) : json::Value());
    deliver_event(target_.sink, event);
}

}  // namespace ombly::git
