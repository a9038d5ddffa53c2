#include "remote/wire/host_events.h"

#include "codec/codec.h"
#include "remote/wire/host_events_codec.h"

namespace ombly::remote {
namespace {

template <typename Event>
Result<Event, RemoteProtocolError> decode_event(const RemoteHostEvent& event) {
    auto decoded = codec::decode<Event>(event.params);
    if (!decoded) return fail(RemoteProtocolError{event.name + ": " + decoded.error().description});
    return std::move(decoded).value();
}

}  // namespace

Result<WatchErrorEvent, RemoteProtocolError> decode_watch_error_event(const RemoteHostEvent& event) {
    return decode_event<WatchErrorEvent>(event);
}

Result<WatchChangedEvent, RemoteProtocolError> decode_watch_changed_event(const RemoteHostEvent& event) {
    return decode_event<WatchChangedEvent>(event);
}

Result<ProcessOutputEvent, RemoteProtocolError> decode_process_output_event(const RemoteHostEvent& event) {
    return decode_event<ProcessOutputEvent>(event);
}

Result<ProcessExitEvent, RemoteProtocolError> decode_process_exit_event(const RemoteHostEvent& event) {
    return decode_event<ProcessExitEvent>(event);
}

Result<TerminalOutputEvent, RemoteProtocolError> decode_terminal_output_event(const RemoteHostEvent& event) {
    return decode_event<TerminalOutputEvent>(event);
}

Result<TerminalExitEvent, RemoteProtocolError> decode_terminal_exit_event(const RemoteHostEvent& event) {
    return decode_event<TerminalExitEvent>(event);
}

}  // namespace ombly::remote
