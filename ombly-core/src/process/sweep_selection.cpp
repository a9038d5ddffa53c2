#include "process/sweep_selection.h"

#include <algorithm>

namespace ombly::process {

bool is_selected_for_sweep(const SweepEntry& entry, const SweepSelection& selection) {
    if (!entry.application_session_id || *entry.application_session_id != selection.application_session_id) {
        return false;
    }
    if (selection.excluded_process_ids.contains(entry.process_id)) return false;
    if (selection.protected_identities.contains({entry.process_id, entry.identity})) return false;
    if (!selection.allowed_scopes) return true;
    const auto& scopes = *selection.allowed_scopes;
    return entry.scope && std::find(scopes.begin(), scopes.end(), *entry.scope) != scopes.end();
}

std::vector<SweepEntry> select_for_sweep(std::span<const SweepEntry> entries, const SweepSelection& selection) {
    std::vector<SweepEntry> selected;
    for (const SweepEntry& entry : entries) {
        if (is_selected_for_sweep(entry, selection)) selected.push_back(entry);
    }
    return selected;
}

}  // namespace ombly::process
