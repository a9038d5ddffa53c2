// Latency of the file watch service: from a write of a file inside a watched project to the
// "file-changed" batch that names it, through the real file watcher (300 ms debounce, 75 ms
// tick) and the event payload the application emits. Goal: within 300 ms + 50 ms.
//
// The project is generated: 200 folders of 10 files each, watched recursively. Each round
// writes one file, waits for its change, then lets the watcher fall quiet.
//
//   cmake --build <build> --target ombly_watch_bench && <build>/bench/ombly_watch_bench [rounds]
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "file_watch/file_watcher.h"
#include "watcher/file_change_emitter.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using ombly::project::WatchedFileChange;

constexpr auto kGoal = std::chrono::milliseconds(350);

// Notes when a batch naming the awaited path arrives, after building its event payloads.
class TimingSink : public ombly::project::FileWatchSink {
public:
    void expect(const std::string& path) {
        std::lock_guard lock(mutex_);
        awaited_ = path;
        arrived_.reset();
    }
    std::optional<Clock::time_point> wait(std::chrono::seconds limit) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, limit, [&] { return arrived_.has_value(); });
        return arrived_;
    }
    void emit_change(WatchedFileChange change) override { emit_changes({std::move(change)}); }
    void emit_changes(std::vector<WatchedFileChange> changes) override {
        std::size_t bytes = 0;
        for (const auto& change : changes) bytes += ombly::desktop::file_changed_payload(change).size();
        std::lock_guard lock(mutex_);
        payload_bytes_ += bytes;
        for (const auto& change : changes) {
            if (change.path == awaited_ && !arrived_) arrived_ = Clock::now();
        }
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string awaited_;
    std::optional<Clock::time_point> arrived_;
    std::size_t payload_bytes_ = 0;
};

std::string make_project() {
    std::string pattern = (fs::temp_directory_path() / "ombly-watch-bench-XXXXXX").string();
    const std::string root = fs::canonical(::mkdtemp(pattern.data())).string();
    for (int folder = 0; folder < 200; ++folder) {
        const std::string dir = root + "/src/pkg" + std::to_string(folder);
        fs::create_directories(dir);
        for (int file = 0; file < 10; ++file) std::ofstream(dir + "/File" + std::to_string(file) + ".java") << "class A {}\n";
    }
    return root;
}

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    const std::string root = make_project();
    auto sink = std::make_shared<TimingSink>();
    ombly::project::FileWatcher watcher(sink);
    if (auto watched = watcher.register_watch(std::string("bench\0r\0w", 9), root, false); !watched) {
        std::fprintf(stderr, "could not watch %s: %s\n", root.c_str(), watched.error().c_str());
        return 1;
    }
    std::vector<double> latencies;
    for (int round = 0; round < rounds; ++round) {
        const std::string path = root + "/src/pkg" + std::to_string(round % 200) + "/File3.java";
        sink->expect(path);
        const auto written = Clock::now();
        std::ofstream(path) << "class A { int round = " << round << "; }\n";
        const auto arrived = sink->wait(std::chrono::seconds(10));
        if (!arrived) {
            std::fprintf(stderr, "round %d: no change within 10 s\n", round);
            return 1;
        }
        latencies.push_back(ms(*arrived - written));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // let the watcher fall quiet
    }
    std::sort(latencies.begin(), latencies.end());
    const auto at = [&](double q) { return latencies[static_cast<std::size_t>(q * (latencies.size() - 1))]; };
    std::printf("file change to \"file-changed\" batch, %d rounds, 2000 files watched\n", rounds);
    std::printf("  min %.1f ms  median %.1f ms  p95 %.1f ms  max %.1f ms  (goal: %.0f ms)\n", latencies.front(), at(0.5),
                at(0.95), latencies.back(), ms(kGoal));
    std::error_code ignored;
    fs::remove_all(root, ignored);
    return at(0.95) <= ms(kGoal) ? 0 : 2;
}
