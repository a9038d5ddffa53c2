// Retention planning of the log store: from an inventory of session folders and legacy files,
// the paths that expire or exceed the store, performance and plugin budgets, and warnings for
// plugins over their budget. The current session is never deleted. Deletes nothing itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/record_error.h"

namespace ombly::diagnostics {

struct RetentionFile {
    std::string relative_path;
    std::uint64_t size_bytes = 0;
    std::string modified_at;
};

struct RetentionSession {
    std::string name;
    std::vector<RetentionFile> files;
};

struct RetentionLimits {
    std::int64_t max_age_ms = 2592000000;
    std::uint64_t total_bytes = 104857600;
    std::uint64_t perf_bytes = 20971520;
    std::uint64_t plugin_files_bytes = 20971520;
};

struct PlanLogRetentionRequest {
    std::vector<RetentionSession> sessions;
    std::vector<RetentionFile> legacy_files;
    std::string current_session;
    std::string now;
    RetentionLimits limits;
    bool startup_cleanup = false;
};

enum class RetentionReason : std::uint8_t { Expired, TotalBudget, PerfBudget, PluginFilesBudget };

struct RetentionDeletion {
    std::string relative_path;
    bool directory = false;
    RetentionReason reason = RetentionReason::Expired;
};

struct PluginFilesBudgetWarning {
    std::string session;
    std::string plugin_id;
    std::string relative_path;
    std::uint64_t size_bytes = 0;
    std::uint64_t limit_bytes = 0;
};

struct RetentionPlan {
    std::vector<RetentionDeletion> deletions;
    std::vector<PluginFilesBudgetWarning> warnings;
};

RecordResult<RetentionPlan> plan_log_retention(const PlanLogRetentionRequest& request);

RecordResult<std::int64_t> parse_epoch_ms(std::string_view text);
bool is_retention_relative_path(std::string_view path);
bool is_perf_file(std::string_view path);
std::optional<std::string> plugin_file_owner(std::string_view path);

}  // namespace ombly::diagnostics
