#include "platform/process/cleanup_failures.h"

#include <atomic>

namespace ombly::platform {
namespace {

std::atomic<CleanupReporter> reporter_slot{nullptr};
std::atomic<std::uint64_t> dropped{0};

}  // namespace

bool set_cleanup_reporter(CleanupReporter reporter) {
    CleanupReporter empty = nullptr;
    return reporter_slot.compare_exchange_strong(empty, reporter, std::memory_order_acq_rel);
}

std::uint64_t dropped_cleanup_events() { return dropped.load(std::memory_order_relaxed); }

void emit_helper_failure(std::string_view event, std::string_view stage, std::string_view error_text,
                         const IoError& error) {
    const CleanupReporter reporter = reporter_slot.load(std::memory_order_acquire);
    if (!reporter) {
        dropped.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    const CleanupFields fields{
        {"stage", std::string(stage)},
        {"error", std::string(error_text)},
        {"error_code", std::string(kind_name(error.kind))},
        {"error_domain", "io"},
    };
    reporter(event, fields);
}

void emit_cleanup_failure(std::string_view stage, const IoError& error) {
    emit_helper_failure("vcs.host.cleanup_failed", stage, "Helper operation failed", error);
}

}  // namespace ombly::platform
