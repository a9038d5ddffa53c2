// A sink that records what the file watcher reports, call by call, for tests to wait on.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "file_watch/file_change.h"

namespace ombly::project::testing {

struct SinkCall {
    bool single = false;  // emit_change rather than emit_changes
    std::vector<WatchedFileChange> changes;
};

class RecordingSink : public FileWatchSink {
public:
    void emit_change(WatchedFileChange change) override { record({true, {std::move(change)}}); }
    void emit_changes(std::vector<WatchedFileChange> changes) override { record({false, std::move(changes)}); }

    std::vector<SinkCall> calls() {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    std::vector<WatchedFileChange> changes() {
        std::vector<WatchedFileChange> all;
        for (const auto& call : calls()) all.insert(all.end(), call.changes.begin(), call.changes.end());
        return all;
    }
    bool saw(const WatchedFileChange& wanted) {
        return wait_until([&](const std::vector<SinkCall>& calls) {
            for (const auto& call : calls) {
                for (const auto& change : call.changes) {
                    if (change == wanted) return true;
                }
            }
            return false;
        });
    }
    bool wait_until(const std::function<bool(const std::vector<SinkCall>&)>& done) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return done(calls_); });
    }

private:
    void record(SinkCall call) {
        {
            std::lock_guard lock(mutex_);
            calls_.push_back(std::move(call));
        }
        changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<SinkCall> calls_;
};

}  // namespace ombly::project::testing
