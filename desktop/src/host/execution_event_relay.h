// Execution events of one platform command, relayed to the page's channels while the core
// runs it: agent-installation progress to one channel, everything else to the other.
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "git/execution_events.h"
#include "host/commit_selection_reservations.h"
#include "runtime/core.h"

namespace ombly::desktop {

// Sends one JSON text to the page; false once the page side is gone.
using ChannelSend = std::function<bool(const std::string& json_text)>;

class SharedExecutionEventRelay {
public:
    SharedExecutionEventRelay(std::optional<ChannelSend> agent, std::optional<ChannelSend> git)
        : agent_(std::move(agent)), git_(std::move(git)) {}

    void relay(std::string_view event_text);

private:
    std::optional<ChannelSend> agent_;
    std::optional<ChannelSend> git_;
    std::atomic<bool> agent_closed_{false};
    std::atomic<bool> git_closed_{false};
};

// The sink of an operation that consumed a commit-selection reservation: a cancel recorded
// before `core` took the request up cancels it as soon as the core announces its start.
class ReservedOperationEventSink {
public:
    ReservedOperationEventSink(Core& core, std::string operation_id, SharedCancelFlag cancel,
                               std::shared_ptr<SharedExecutionEventRelay> inner)
        : core_(core), operation_id_(std::move(operation_id)), cancel_(std::move(cancel)), inner_(std::move(inner)) {}

    void receive(std::string_view event_text);

private:
    Core& core_;
    std::string operation_id_;
    SharedCancelFlag cancel_;
    std::shared_ptr<SharedExecutionEventRelay> inner_;
};

git::ExecutionEventSink make_event_sink(std::function<void(std::string_view)> receive);

}  // namespace ombly::desktop
