// Release of a Git history process that runs on a remote host: when the history stream's
// handle goes away (finished, failed or abandoned), the remote process must not outlive it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "diagnostics/core_events.h"
#include "remote/sessions.h"

namespace ombly::remote {

// The parts of a remote history process handle that the release touches. The event
// receiver is type-erased: releasing drops it so nothing more of the process arrives.
struct RemoteHistoryProcess {
    std::shared_ptr<void> events;
    std::shared_ptr<RemoteSession> session;
    std::uint64_t process_id = 0;
};

inline constexpr std::chrono::seconds kHistoryKillTimeout{2};

// Drops the receiver, records the process as released, asks the host to kill it (force,
// at most 2 seconds) and reports a failed kill as a diagnostics event in `events`; a host that
// no longer knows the process is not a failure. Never fails towards the caller.
void release_remote_history_process(diagnostics::core_events::EventBuffer& events, RemoteHistoryProcess& process);

}  // namespace ombly::remote
