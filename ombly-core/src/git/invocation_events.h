// The event recorder of one reported Git invocation: its "started" notice, its output as
// bounded, redacted line events with coalesced progress, and its "finished" notice.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "git/execution_events.h"
#include "git/execution_policy.h"
#include "protocol/core_error.h"

namespace ombly::git {

enum class OutputStreamKind { Stdout, Stderr };

inline constexpr std::size_t kLongestReportedLine = 16'384;
inline constexpr std::uint64_t kReportedBytes = 524'288;
inline constexpr std::uint64_t kReportedLines = 4'096;

// Where output events of one invocation go.
struct EventTarget {
    ExecutionEventSink sink;
    std::string operation_id;
    std::uint64_t invocation_id = 0;
};

class OutputLimiter {
public:
    // Turns chunks into "output" events (lines split, limits and redaction applied).
    void capture(const EventTarget& target, OutputStreamKind stream, std::string_view chunk);
    // Sends what is still buffered and the held progress line.
    void flush(const EventTarget& target);
    void set_config_redaction(bool on) { config_redaction_ = on; }

private:
    struct LineBuffer {
        std::string bytes;
        bool carriage_return = false;
        bool truncated = false;
    };
    struct HeldProgress {
        std::string text;
        std::string phase;
        OutputStreamKind stream;
    };

    LineBuffer& buffer(OutputStreamKind stream) { return stream == OutputStreamKind::Stdout ? stdout_ : stderr_; }
    void push_line(const EventTarget& target, OutputStreamKind stream, bool progress);
    void send_line(const EventTarget& target, OutputStreamKind stream, std::string text, bool progress, bool truncated);
    std::string line_text(const LineBuffer& line) const;

    LineBuffer stdout_;
    LineBuffer stderr_;
    std::optional<HeldProgress> held_;
    std::uint64_t bytes_counted_ = 0;
    std::uint64_t lines_sent_ = 0;
    bool limit_reached_ = false;
    bool config_notice_sent_ = false;
    bool config_redaction_ = false;
};

// Whether a `config` run's standard output must be hidden (values may be secret).
bool needs_config_redaction(const std::vector<std::string>& arguments);

class InvocationEvents {
public:
    void report_started(const std::string& working_directory, const std::vector<std::string>& arguments,
                        const std::optional<std::string>& executable);
    void capture(OutputStreamKind stream, std::string_view chunk) { output_.capture(target_, stream, chunk); }
    // Sends "finished"; `exit_code` none when the exit was not seen.
    void finish(std::optional<std::int32_t> exit_code, const std::optional<CoreError>& error, bool expected_exit);

private:
    friend std::optional<InvocationEvents> begin_invocation(ExecutionEventContext* context,
                                                            const GitExecutionOptions& policy);
    InvocationEvents(ExecutionEventContext& context, const GitExecutionOptions& policy, EventTarget target)
        : context_(&context), policy_(&policy), target_(std::move(target)), start_(std::chrono::steady_clock::now()) {}

    ExecutionEventContext* context_;
    const GitExecutionOptions* policy_;
    EventTarget target_;
    std::chrono::steady_clock::time_point start_;
    OutputLimiter output_;
};

// The recorder of the next invocation of the request whose bound context is `context`, run
// under `policy` (which must outlive the recorder); none without a context.
std::optional<InvocationEvents> begin_invocation(ExecutionEventContext* context, const GitExecutionOptions& policy);

}  // namespace ombly::git
