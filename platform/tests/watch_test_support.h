// Shared pieces of the watch tests: a private real folder, and a thread-safe record of what a
// handler received that tests can wait on with a generous deadline.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/watch/watch_event.h"

namespace ombly::platform::watch::testing {

inline constexpr auto kDeadline = std::chrono::seconds(10);

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ombly-watch-XXXXXX").string();
        // Events name paths as watched, so the tests watch the folder's real path.
        path_ = std::filesystem::canonical(::mkdtemp(pattern.data())).string();
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline void write_file(const std::string& path, const std::string& bytes = "x") {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Everything a handler received, in order.
template <typename Item>
class Received {
public:
    void add(Item item) {
        {
            std::lock_guard lock(mutex_);
            items_.push_back(std::move(item));
        }
        changed_.notify_all();
    }
    // Waits until `done` holds for the items received so far; false at the deadline.
    bool wait_until(const std::function<bool(const std::vector<Item>&)>& done) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kDeadline, [&] { return done(items_); });
    }
    std::vector<Item> items() {
        std::lock_guard lock(mutex_);
        return items_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Item> items_;
};

inline WatchEvent event_of(WatchEventKind kind, ModifyKind modify, std::vector<std::string> paths) {
    return make_watch_event(kind, modify, std::move(paths));
}

// Holds a watcher's event thread before its next read until released, so that the system
// queue fills up for real.
class ReaderHold {
public:
    std::function<void()> hook() {
        return [this] {
            std::unique_lock lock(mutex_);
            // Bounded, so that a test failing before its release still ends.
            released_.wait_for(lock, kDeadline, [&] { return !held_; });
        };
    }
    void release() {
        {
            std::lock_guard lock(mutex_);
            held_ = false;
        }
        released_.notify_all();
    }
    ~ReaderHold() { release(); }

private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool held_ = true;
};

// More change events than the system queue holds: writes alternating between two files, so
// that the system cannot merge them into one.
inline void flood_queue(const TempFolder& folder) {
    long limit = 16384;
    std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> limit;
    const int first = ::open((folder / "flood-a").c_str(), O_WRONLY | O_CREAT, 0644);
    const int second = ::open((folder / "flood-b").c_str(), O_WRONLY | O_CREAT, 0644);
    for (long i = 0; i <= limit; ++i) {
        [[maybe_unused]] auto written = ::write(i % 2 == 0 ? first : second, "x", 1);
    }
    ::close(first);
    ::close(second);
}

}  // namespace ombly::platform::watch::testing
