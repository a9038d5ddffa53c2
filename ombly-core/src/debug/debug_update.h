// The answer of the debug commands that drive a session: the adapter frames the caller must
// write, in order, and the numbered events for the interface.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "debug/debug_events.h"
#include "json/value.h"

namespace ombly::debug {

struct SequencedDebugEvent {
    std::uint64_t sequence = 0;
    DebugEvent event;
    friend bool operator==(const SequencedDebugEvent&, const SequencedDebugEvent&) = default;
};

struct DebugUpdate {
    std::string session_id;
    DebugSessionState state = DebugSessionState::Idle;
    // Complete adapter frames, written by the caller unchanged.
    std::vector<std::string> outbound_frames;
    std::vector<SequencedDebugEvent> events;
    friend bool operator==(const DebugUpdate&, const DebugUpdate&) = default;
};

json::Value encode_debug_update(DebugUpdate update);

}  // namespace ombly::debug
