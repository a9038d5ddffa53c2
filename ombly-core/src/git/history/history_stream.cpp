#include "git/history/history_stream.h"

#include <array>
#include <atomic>

#include "base/text/lossy_decode.h"
#include "diagnostics/core_events.h"
#include "git/history/record_channel.h"
#include "git/repository/git_text.h"
#include "git/runner.h"
#include "base/text/utf8.h"
#include "platform/process/output_pipe.h"
#include "runtime/core.h"

namespace ombly::git::history {

struct StderrCapture {
    std::string bytes;
    bool failed = false;  // the thread ended abnormally
};

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t kReadBuffer = 8192;
constexpr auto kWaitSlice = std::chrono::milliseconds(10);
// The wait for Git's exit has no time limit; it wakes this often only to retry.
constexpr auto kExitWaitSlice = std::chrono::milliseconds(1000);

std::atomic<std::uint64_t> cursor_counter{1};

CoreError failure(std::string message) { return CoreError::make(CoreErrorCode::ProcessFailed, std::move(message)); }

void finish_reader(platform::OutputPipe& pipe, RecordChannel& channel) {
    pipe.close();
    channel.close_sender();
}

void read_stdout_records(platform::UniqueFd stdout_pipe, std::shared_ptr<RecordChannel> channel,
                         std::shared_ptr<bool> failed) {
    platform::OutputPipe pipe(std::move(stdout_pipe));
    try {
        platform::OutputLineReader reader(pipe);
        constexpr std::size_t kMaxBatch = 256;
        bool open = true;
        while (open) {
            RecordLines batch;
            // One blocking read, then every line the buffer already holds.
            do {
                auto line = reader.next_line();
                if (!line || !*line || !text::is_valid_utf8(**line)) {
                    if (!batch.texts.empty() && !channel->send(std::move(batch))) return finish_reader(pipe, *channel);
                    if (!line) channel->send(ReadFailed{line.error().text()});
                    else if (!*line) channel->send(StreamEnded{});
                    else channel->send(ReadFailed{"stream did not contain valid UTF-8"});
                    open = false;
                    break;
                }
                std::string& text = **line;
                while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
                batch.texts.push_back(std::move(text));
            } while (batch.texts.size() < kMaxBatch && reader.has_buffered_line());
            if (open && !channel->send(std::move(batch))) break;
        }
    } catch (...) {
        *failed = true;
    }
    finish_reader(pipe, *channel);
}

void read_stderr(platform::UniqueFd stderr_pipe, std::shared_ptr<StderrCapture> capture,
                 std::shared_ptr<diagnostics::core_events::EventBuffer> events) {
    platform::OutputPipe pipe(std::move(stderr_pipe));
    try {
        std::array<char, kReadBuffer> buffer{};
        while (true) {
            auto count = pipe.read_some(buffer);
            if (!count) {
                diagnostics::report_recovery_failure(*events, "vcs.history.read_failed", "stderr",
                                                     platform::kind_name(count.error().kind), "io");
                break;
            }
            if (*count == 0) break;
            capture->bytes.append(buffer.data(), *count);
        }
    } catch (...) {
        capture->failed = true;
    }
}

// Git's exit status, however long Git takes to end.
platform::IoResult<int> wait_until_exit(platform::OwnedProcess& child) {
    while (true) {
        auto exited = child.wait_for_exit(kExitWaitSlice);
        if (!exited) return fail(std::move(exited).error());
        if (*exited) return **exited;
    }
}

enum class NextKind { Entry, End };
struct Next {
    NextKind kind = NextKind::End;
    std::optional<GitHistoryEntry> entry;
};

CoreResult<Next> next_history_entry(const RequestContext& context, HistorySession& session,
                                    Clock::time_point deadline) {
    while (true) {
        while (!session.pending_records.empty()) {
            std::string text = std::move(session.pending_records.front());
            session.pending_records.pop_front();
            if (auto entry = parse_history_record(text)) return Next{NextKind::Entry, std::move(entry)};
        }
        if (CoreStatus checked = context.check_operation(); !checked) return fail(checked.error());
        if (Clock::now() >= deadline) return fail(failure("Git history page timed out"));
        if (!session.records) return fail(failure("Git history stream was unavailable"));
        bool closed = false;
        std::optional<ReaderMessage> message = session.records->receive(kWaitSlice, closed);
        if (!message && !closed) continue;
        if (message) {
            if (auto* records = std::get_if<RecordLines>(&*message)) {
                for (std::string& text : records->texts) session.pending_records.push_back(std::move(text));
                continue;
            }
            if (auto* failed = std::get_if<ReadFailed>(&*message)) {
                return fail(CoreError::with_details(CoreErrorCode::ProcessFailed, "Could not read Git history", failed->text));
            }
        }
        if (CoreStatus finished = wait_history_process(session, false); !finished) return fail(finished.error());
        return Next{};
    }
}

}  // namespace

HistorySession::~HistorySession() {
    if (!finished && (child || records)) {
        if (CoreStatus done = wait_history_process(*this, true); !done) {
            diagnostics::report_core_error(*events, "vcs.history.cleanup_failed", "wait", done.error().code);
        }
    }
    if (stdout_reader.joinable()) stdout_reader.detach();
    if (stderr_reader.joinable()) stderr_reader.detach();
}

std::vector<std::string> history_stream_arguments(const std::optional<std::string>& reference, bool date_order) {
    std::vector<std::string> arguments{"log"};
    if (!reference) {
        arguments.emplace_back("--exclude=refs/ombly/*");
        arguments.emplace_back("--all");
    }
    arguments.emplace_back(date_order ? "--date-order" : "--topo-order");
    arguments.emplace_back("--decorate=short");
    arguments.emplace_back("--decorate-refs-exclude=refs/ombly/*");
    arguments.emplace_back("-n");
    arguments.emplace_back("5000");
    arguments.emplace_back(kHistoryDateArgument);
    arguments.emplace_back(kHistoryPrettyArgument);
    if (reference) {
        // The reference is a revision, never an option, whatever text it holds.
        arguments.emplace_back("--end-of-options");
        arguments.push_back(*reference);
        arguments.emplace_back("--");
    }
    return arguments;
}

CoreResult<std::unique_ptr<HistorySession>> start_history_stream(const RequestContext& context, const std::string& root,
                                                                 std::optional<std::string> reference,
                                                                 bool date_order) {
    if (CoreStatus checked = context.check_operation(); !checked) return fail(checked.error());
    platform::Command command = git_command(context);
    command.arguments = history_stream_arguments(reference, date_order);
    command.working_directory = root;
    command.set_env("GIT_OPTIONAL_LOCKS", "0");
    auto spawned = platform::OwnedProcess::spawn(command, platform::SpawnOptions{});
    if (!spawned) {
        return fail(CoreError::with_details(CoreErrorCode::ProcessStartFailed, "Could not start Git history", spawned.error().text()));
    }
    auto session = std::make_unique<HistorySession>();
    session->events = context.core.shared_core_events();
    session->child.emplace(std::move(*spawned));
    if (!session->child->stdout_pipe().valid()) return fail(failure("Git history stdout was unavailable"));
    if (!session->child->stderr_pipe().valid()) return fail(failure("Git history stderr was unavailable"));
    session->records = std::make_shared<RecordChannel>();
    session->stdout_reader_failed = std::make_shared<bool>(false);
    session->stderr_capture = std::make_shared<StderrCapture>();
    session->stdout_reader = std::thread(read_stdout_records, std::move(session->child->stdout_pipe()), session->records,
                                         session->stdout_reader_failed);
    session->stderr_reader =
        std::thread(read_stderr, std::move(session->child->stderr_pipe()), session->stderr_capture, session->events);
    session->cursor = "git-history-cursor-" + std::to_string(cursor_counter.fetch_add(1));
    session->root = root;
    session->local_root = root;
    session->reference = std::move(reference);
    session->last_used = Clock::now();
    session->date_order = date_order;
    return session;
}

CoreResult<HistoryPage> read_history_page(const RequestContext& context, HistorySession& session,
                                          std::uint64_t page_size) {
    const Clock::time_point deadline = Clock::now() + kPageDeadline;
    HistoryPage page;
    if (session.look_ahead) {
        page.entries.push_back(std::move(*session.look_ahead));
        session.look_ahead.reset();
    }
    while (page.entries.size() < page_size && session.delivered + page.entries.size() < kMaxSessionEntries) {
        auto next = next_history_entry(context, session, deadline);
        if (!next) return fail(std::move(next).error());
        if (next->kind == NextKind::End) break;
        page.entries.push_back(std::move(*next->entry));
    }
    session.delivered += page.entries.size();
    if (session.delivered >= kMaxSessionEntries || session.finished) return page;
    auto next = next_history_entry(context, session, deadline);
    if (!next) return fail(std::move(next).error());
    if (next->kind == NextKind::Entry) {
        session.look_ahead = std::move(next->entry);
        page.has_more = true;
    }
    return page;
}

CoreStatus wait_history_process(HistorySession& session, bool kill) {
    if (session.finished) return Ok{};
    session.finished = true;
    session.pending_records.clear();
    if (session.records) {
        session.records->close_receiver();
        session.records.reset();
    }
    if (!session.child) return Ok{};
    platform::OwnedProcess& child = *session.child;
    std::optional<int> exit_code;
    if (kill) {
        if (!child.terminate_tree()) {
            auto exited = child.poll_exit();
            if (!exited || !*exited)
                diagnostics::report_recovery_failure(*session.events, "vcs.history.cleanup_failed", "kill", "Other",
                                                     "io");
        }
    } else {
        auto exited = wait_until_exit(child);
        if (!exited) {
            const std::string text = exited.error().text();
            session.child.reset();
            return fail(CoreError::with_details(CoreErrorCode::ProcessFailed, "Could not read Git history status", text));
        }
        exit_code = *exited;
    }
    session.child.reset();
    if (session.stdout_reader.joinable()) session.stdout_reader.join();
    if (session.stdout_reader_failed && *session.stdout_reader_failed) {
        diagnostics::report_recovery_failure(*session.events, "vcs.history.cleanup_failed", "stdout-reader",
                                             "reader_panicked", "thread");
    }
    std::string stderr_bytes;
    if (session.stderr_reader.joinable()) {
        session.stderr_reader.join();
        if (session.stderr_capture->failed) {
            diagnostics::report_recovery_failure(*session.events, "vcs.history.cleanup_failed", "stderr-reader",
                                                 "reader_panicked", "thread");
        } else {
            stderr_bytes = std::move(session.stderr_capture->bytes);
        }
    }
    if (kill || exit_code == 0) return Ok{};
    return fail(CoreError::with_details(CoreErrorCode::ProcessFailed, "Git history failed", text::decode_utf8_lossy(stderr_bytes)));
}

void close_history_stream(std::unique_ptr<HistorySession> session) {
    if (!session) return;
    if (CoreStatus done = wait_history_process(*session, true); !done) {
        diagnostics::report_core_error(*session->events, "vcs.history.cleanup_failed", "wait", done.error().code);
    }
}

}  // namespace ombly::git::history
