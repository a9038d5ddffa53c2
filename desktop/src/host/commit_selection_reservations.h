// The process-wide table of commit-selection reservations: an operation id a window reserved
// before it prepares a commit selection, with a cancel flag that a cancel may set before the
// core has taken the request up.
#pragma once

#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ombly::desktop {

using SharedCancelFlag = std::shared_ptr<std::atomic<bool>>;

struct CommitSelectionReservation {
    std::string window_label;
    SharedCancelFlag cancel = std::make_shared<std::atomic<bool>>(false);
    bool in_use = false;
};

class CommitSelectionReservations {
public:
    static constexpr std::size_t kMaxEntries = 256;
    static constexpr std::size_t kMaxOperationIdBytes = 128;

    // False for an empty or over-long id, an empty label, a full table or a taken id.
    bool reserve(const std::string& operation_id, const std::string& window_label);
    // Removes the entry only when it is this window's and not in use.
    void release(const std::string& operation_id, const std::string& window_label);
    // Sets the entry's cancel flag whatever its state; true when there was an entry.
    bool mark_cancelled(const std::string& operation_id);
    // Marks the window's entry in use and answers its cancel flag; none when it is missing,
    // another window's or in use already.
    std::optional<SharedCancelFlag> consume(const std::string& operation_id, const std::string& window_label);
    // Removes the entry whatever its window and state.
    void remove(const std::string& operation_id);
    // Cancels every entry of the window, drops those not in use and answers the ids of those
    // in use, whose running operations the caller cancels in the core.
    std::vector<std::string> close_window(const std::string& window_label);
    std::size_t size() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, CommitSelectionReservation, std::less<>> entries_;
};

CommitSelectionReservations& commit_selection_reservations();

// Removes the consumed reservation when the core call has returned or the work is dropped.
class ReservationReleaseGuard {
public:
    explicit ReservationReleaseGuard(std::string operation_id) : operation_id_(std::move(operation_id)) {}
    ReservationReleaseGuard(const ReservationReleaseGuard&) = delete;
    ReservationReleaseGuard& operator=(const ReservationReleaseGuard&) = delete;
    ~ReservationReleaseGuard() { commit_selection_reservations().remove(operation_id_); }

private:
    std::string operation_id_;
};

}  // namespace ombly::desktop
