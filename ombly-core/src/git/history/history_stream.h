// The stream behind a history session: one Git "log" child whose standard output a reader
// thread frames into records and hands over one at a time, and whose standard error another
// thread drains so that Git never blocks on it. Pages are read from it under a deadline, with
// one entry read ahead and at most 5000 entries per session.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "git/history/history_record.h"
#include "platform/process/owned_process.h"
#include "protocol/core_error.h"
#include "runtime/request_context.h"

namespace ombly::git::history {

inline constexpr std::uint64_t kMaxSessionEntries = 5000;
inline constexpr auto kPageDeadline = std::chrono::seconds(30);

class RecordChannel;
struct StderrCapture;

}  // namespace ombly::git::history

namespace ombly::diagnostics::core_events {
class EventBuffer;
}

namespace ombly::git::history {

class HistorySession {
public:
    HistorySession() = default;
    HistorySession(HistorySession&&) = default;
    HistorySession& operator=(HistorySession&&) = delete;
    HistorySession(const HistorySession&) = delete;
    HistorySession& operator=(const HistorySession&) = delete;
    // Releasing a session that was not finished stops its Git and reaps its readers.
    ~HistorySession();

    std::optional<platform::OwnedProcess> child;
    std::optional<GitHistoryEntry> look_ahead;
    // Records received from the reader and not yet parsed (at most one reader buffer's worth).
    std::deque<std::string> pending_records;
    std::shared_ptr<RecordChannel> records;
    std::string cursor;
    std::string root;
    std::string local_root;
    std::optional<std::string> reference;
    std::chrono::steady_clock::time_point last_used;
    std::thread stdout_reader;
    std::thread stderr_reader;
    std::shared_ptr<StderrCapture> stderr_capture;
    std::shared_ptr<bool> stdout_reader_failed;
    // Where failures met while finishing the session are recorded: the buffer of its core.
    std::shared_ptr<diagnostics::core_events::EventBuffer> events;
    std::uint64_t delivered = 0;
    bool date_order = false;
    bool finished = false;
};

struct HistoryPage {
    std::vector<GitHistoryEntry> entries;
    bool has_more = false;
};

// The "log" arguments of a session.
std::vector<std::string> history_stream_arguments(const std::optional<std::string>& reference, bool date_order);

CoreResult<std::unique_ptr<HistorySession>> start_history_stream(const RequestContext& context, const std::string& root,
                                                                 std::optional<std::string> reference, bool date_order);
// Reads under the request's cancellation as well as the page deadline.
CoreResult<HistoryPage> read_history_page(const RequestContext& context, HistorySession& session,
                                          std::uint64_t page_size);
// Finishes the session once: with `kill` Git is ended and its exit is not judged.
CoreStatus wait_history_process(HistorySession& session, bool kill);
// Finishes with kill; a failure becomes a diagnostics event.
void close_history_stream(std::unique_ptr<HistorySession> session);

}  // namespace ombly::git::history
