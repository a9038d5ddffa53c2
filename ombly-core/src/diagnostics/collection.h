// Collection planning: from an inventory of the store's files and a selection (session,
// category, recent sessions, since), the byte windows to read, newest sessions first, under
// fixed limits on reads and bytes. Opens no file and reads no clock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics/record_error.h"
#include "diagnostics/timestamp.h"

namespace ombly::diagnostics {

struct CollectionFile {
    std::string relative_path;
    std::uint64_t size_bytes = 0;
    std::string modified_at;
};

struct PlanLogCollectionRequest {
    std::vector<CollectionFile> files;
    std::string current_session;
    std::string session;
    std::optional<std::string> category;
    std::optional<std::uint64_t> recent_sessions;
    std::optional<std::string> since;
};

struct CollectionRead {
    std::string relative_path;
    std::uint64_t offset = 0;
    std::uint64_t max_bytes = 0;
};

struct LogCollectionPlan {
    std::vector<CollectionRead> reads;
    bool truncated = false;
    std::uint64_t estimated_bytes = 0;
    std::vector<std::string> sessions;
};

RecordResult<LogCollectionPlan> plan_log_collection(PlanLogCollectionRequest request);

}  // namespace ombly::diagnostics
