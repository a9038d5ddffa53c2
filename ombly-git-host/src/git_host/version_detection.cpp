#include "git_host/version_detection.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>

#include "base/text/utf8.h"
#include "platform/files/file_status.h"
#include "base/text/trim.h"
#include "platform/process/bounded_run.h"

namespace ombly::git_host {
namespace {

struct CacheEntry {
    std::uint64_t size = 0;
    std::int64_t modified_ns = 0;
    std::string version;
};

constexpr std::size_t kCacheCapacity = 16;

std::mutex cache_mutex;
std::map<std::string, CacheEntry>& cache() {
    static std::map<std::string, CacheEntry> entries;
    return entries;
}
std::atomic<std::size_t> probes{0};

platform::IoError version_error(std::string message) {
    return platform::io_error(platform::IoErrorKind::Other, std::move(message));
}

}  // namespace

platform::IoResult<std::string> detect_version(const std::string& executable, const StopTest& stop) {
    const auto status = platform::files::file_status(executable);
    if (!status) return fail(status.error());
    const std::uint64_t size = status->size;
    const std::int64_t modified = status->modified_ns;
    {
        std::lock_guard lock(cache_mutex);
        const auto found = cache().find(executable);
        if (found != cache().end() && found->second.size == size && found->second.modified_ns == modified) {
            return found->second.version;
        }
    }

    probes.fetch_add(1, std::memory_order_relaxed);
    platform::Command command;
    command.program = executable;
    command.arguments = {"--version"};
    platform::BoundedRunHooks hooks;
    hooks.on_cycle = [&] { return !stop || !stop(); };
    const platform::BoundedRunResult run = platform::run_bounded(command, std::nullopt, hooks);
    if (!run.completed() || !run.exit_seen || run.exit_code != 0) {
        return fail(version_error("Could not determine Git version within the operation deadline"));
    }
    if (!text::is_valid_utf8(run.stdout_bytes)) return fail(version_error("Git version is not UTF-8"));
    std::string version(text::trim_ascii_white_space(run.stdout_bytes));
    if (version.empty()) return fail(version_error("Git exited successfully but printed no version output"));

    std::lock_guard lock(cache_mutex);
    if (cache().size() >= kCacheCapacity) cache().clear();
    cache()[executable] = CacheEntry{size, modified, version};
    return version;
}

std::size_t version_probe_count() { return probes.load(); }

std::size_t version_cache_size() {
    std::lock_guard lock(cache_mutex);
    return cache().size();
}

}  // namespace ombly::git_host
