#include "remote/wire/host_events.h"

#include <array>
#include <tuple>

#include "codec/codec.h"

namespace ombly::codec {

template <>
struct Enum<remote::WatchErrorCode> {
    static constexpr std::array<std::string_view, 2> tokens = {"LIMIT_REACHED", "ROOT_REMOVED"};
};

template <>
struct Enum<remote::OutputStream> {
    static constexpr std::array<std::string_view, 2> tokens = {"stdout", "stderr"};
};

template <>
struct Record<remote::WatchErrorEvent> {
    using T = remote::WatchErrorEvent;
    static constexpr std::string_view name = "WatchErrorEvent";
    static constexpr auto fields = std::tuple{
        required("watchId", &T::watch_id),
        required("code", &T::code),
        required("message", &T::message),
    };
};

template <>
struct Record<remote::FileChange> {
    using T = remote::FileChange;
    static constexpr std::string_view name = "FileChange";
    static constexpr auto fields = std::tuple{required("path", &T::path), required("kind", &T::kind)};
};

template <>
struct Record<remote::WatchChangedEvent> {
    using T = remote::WatchChangedEvent;
    static constexpr std::string_view name = "WatchChangedEvent";
    static constexpr auto fields = std::tuple{
        required("watchId", &T::watch_id),
        required("changes", &T::changes),
        required("overflow", &T::overflow),
    };
};

template <>
struct Record<remote::ProcessOutputEvent> {
    using T = remote::ProcessOutputEvent;
    static constexpr std::string_view name = "ProcessOutputEvent";
    static constexpr auto fields = std::tuple{
        required("processId", &T::process_id),
        required("stream", &T::stream),
        required("data", &T::data),
    };
};

// In the array form the optional positions must be given (null for none).
template <>
struct Record<remote::ProcessExitEvent> {
    using T = remote::ProcessExitEvent;
    static constexpr std::string_view name = "ProcessExitEvent";
    static constexpr auto fields = std::tuple{
        required("processId", &T::process_id),
        optional("exitCode", &T::exit_code),
        optional("signal", &T::signal),
    };
};

template <>
struct Record<remote::TerminalOutputEvent> {
    using T = remote::TerminalOutputEvent;
    static constexpr std::string_view name = "TerminalOutputEvent";
    static constexpr auto fields = std::tuple{
        required("terminalId", &T::terminal_id),
        required("data", &T::data),
    };
};

template <>
struct Record<remote::TerminalExitEvent> {
    using T = remote::TerminalExitEvent;
    static constexpr std::string_view name = "TerminalExitEvent";
    static constexpr auto fields = std::tuple{
        required("terminalId", &T::terminal_id),
        optional("exitCode", &T::exit_code),
        optional("signal", &T::signal),
    };
};

}  // namespace ombly::codec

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
