#include "logging/expired_log_sweep.h"

#include <thread>

#include "logging/log_files.h"
#include "platform/files/file_status.h"
#include "platform/files/path_calls.h"

namespace ombly::logging {

namespace fs = std::filesystem;

ExpiredLogSweepOutcome sweep_expired_logs_now(const fs::path& directory) {
    std::vector<std::string> notes;
    if (!platform::files::file_status(directory.string())) return notes;
    const auto now = std::chrono::system_clock::now();
    std::error_code error;
    fs::directory_iterator it(directory, error);
    if (error) return fail("Unable to inspect the log directory: " + os_error_text(error));
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error) return fail("Unable to inspect the log directory: " + os_error_text(error));
        const auto entry = platform::files::file_status(it->path().string());
        if (!entry || !entry->is_file()) continue;
        const std::string name = it->path().filename().string();
        if (name.size() < 6 || name.rfind("ombly.", 0) != 0 || name.size() < 4 ||
            name.compare(name.size() - 4, 4, ".log") != 0)
            continue;
        auto parsed = parse_managed_log_file_name(name);
        if (!parsed) {
            notes.push_back("skipped_unparseable file=" + name);
            continue;
        }
        const auto age = std::chrono::duration_cast<std::chrono::seconds>(now - parsed->started_at).count();
        if (age <= kExpiredAgeSeconds) continue;
        if (auto removed = platform::files::remove_file(it->path().string()); !removed) {
            notes.push_back("delete_failed file=" + name +
                            " error=" + os_error_text(platform::error_number(removed.error())));
        }
    }
    return notes;
}

void sweep_expired_logs(const fs::path& directory, ReplySender<ExpiredLogSweepOutcome> reply) {
    reply.send(sweep_expired_logs_now(directory));
}

std::vector<std::string> sweep_with_time_limit(const fs::path& directory) {
    auto [sender, receiver] = make_reply_channel<ExpiredLogSweepOutcome>();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    std::string reason = "timed_out";
    try {
        // Left running on purpose: a sweep stuck on a slow drive must not hold up start-up.
        std::thread([directory, sender = std::move(sender)]() mutable { sweep_expired_logs(directory, std::move(sender)); })
            .detach();
        if (receiver.wait(deadline) == ReplyWait::Answered) {
            ExpiredLogSweepOutcome outcome = receiver.take();
            if (outcome) return std::move(*outcome);
            reason = outcome.error();
        }
    } catch (const std::system_error&) {
    }
    return {"directory=" + directory.string() + " reason=" + reason};
}

}  // namespace ombly::logging
