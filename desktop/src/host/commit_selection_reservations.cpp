#include "host/commit_selection_reservations.h"

namespace ombly::desktop {

CommitSelectionReservations& commit_selection_reservations() {
    static CommitSelectionReservations table;
    return table;
}

bool CommitSelectionReservations::reserve(const std::string& operation_id, const std::string& window_label) {
    if (operation_id.empty() || operation_id.size() > kMaxOperationIdBytes || window_label.empty()) return false;
    std::lock_guard lock(mutex_);
    if (entries_.size() >= kMaxEntries || entries_.count(operation_id)) return false;
    entries_.emplace(operation_id, CommitSelectionReservation{window_label});
    return true;
}

void CommitSelectionReservations::release(const std::string& operation_id, const std::string& window_label) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(operation_id);
    if (it != entries_.end() && it->second.window_label == window_label && !it->second.in_use) entries_.erase(it);
}

bool CommitSelectionReservations::mark_cancelled(const std::string& operation_id) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(operation_id);
    if (it == entries_.end()) return false;
    it->second.cancel->store(true);
    return true;
}

std::optional<SharedCancelFlag> CommitSelectionReservations::consume(const std::string& operation_id,
                                                                     const std::string& window_label) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(operation_id);
    if (it == entries_.end() || it->second.window_label != window_label || it->second.in_use) return std::nullopt;
    it->second.in_use = true;
    return it->second.cancel;
}

void CommitSelectionReservations::remove(const std::string& operation_id) {
    std::lock_guard lock(mutex_);
    entries_.erase(operation_id);
}

std::vector<std::string> CommitSelectionReservations::close_window(const std::string& window_label) {
    std::vector<std::string> running;
    std::lock_guard lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.window_label != window_label) {
            ++it;
            continue;
        }
        it->second.cancel->store(true);
        if (it->second.in_use) {
            running.push_back(it->first);
            ++it;
        } else {
            it = entries_.erase(it);
        }
    }
    return running;
}

std::size_t CommitSelectionReservations::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

}  // namespace ombly::desktop
