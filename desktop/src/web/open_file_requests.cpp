#include "web/open_file_requests.h"

#include "platform/log/log_sink.h"

namespace ombly::web {
namespace {

constexpr std::string_view kLogTarget = "ombly_desktop::web::open_file_requests";

// The table's lock, also after a holder failed, for the operations that only look or take an
// entry out: a request that is over must leave the table whatever state it is in.
desktop::MarkedMutex::Guard lock_table(desktop::MarkedMutex& mutex) {
    auto locked = mutex.lock();
    if (locked) return std::move(locked).value();
    platform::log::warn(kLogTarget, "open file requests: the lock was left by a failed holder");
    return std::move(locked).error().guard;
}

}  // namespace

Result<bool, std::string> OpenFileRequestTable::add(std::string id, OpenFileRequest request) {
    auto locked = mutex_.lock();
    if (!locked) return fail(std::string("open file requests"));
    return requests_.try_emplace(std::move(id), std::move(request)).second;
}

std::optional<OpenFileRequest> OpenFileRequestTable::take(std::string_view id) {
    const auto guard = lock_table(mutex_);
    const auto found = requests_.find(id);
    if (found == requests_.end()) return std::nullopt;
    OpenFileRequest request = std::move(found->second);
    requests_.erase(found);
    return request;
}

bool OpenFileRequestTable::contains(std::string_view id) {
    const auto guard = lock_table(mutex_);
    return requests_.find(id) != requests_.end();
}

std::size_t OpenFileRequestTable::size() {
    const auto guard = lock_table(mutex_);
    return requests_.size();
}

void release_open_file_request(OpenFileRequestRegistration& registration) {
    if (!registration.table_) return;
    // Taken out under the lock and dropped after it, which closes the answer channel.
    (void)registration.table_->take(registration.request_id_);
    registration.table_.reset();
}

OpenFileRequestRegistration::~OpenFileRequestRegistration() { release_open_file_request(*this); }

}  // namespace ombly::web
