// Which recorded processes a sweep (at quit, at start-up, ...) may stop: those of the
// caller's application session that none of the caller's exclusions protects.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace ombly::process {

struct SweepEntry {
    std::optional<std::string> application_session_id;
    std::optional<std::string> scope;
    std::int64_t process_id = 0;
    // Recorded with the process id, so that a reused process id is told apart.
    std::uint64_t identity = 0;

    friend bool operator==(const SweepEntry&, const SweepEntry&) = default;
};

struct SweepSelection {
    std::string application_session_id;
    std::set<std::int64_t> excluded_process_ids;
    std::set<std::pair<std::int64_t, std::uint64_t>> protected_identities;
    // Absent: every scope; present: only entries with one of these scopes.
    std::optional<std::vector<std::string>> allowed_scopes;
};

bool is_selected_for_sweep(const SweepEntry& entry, const SweepSelection& selection);

// The selected entries in inventory order.
std::vector<SweepEntry> select_for_sweep(std::span<const SweepEntry> entries, const SweepSelection& selection);

}  // namespace ombly::process
