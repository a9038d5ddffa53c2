// Codec tables of the remote host's resource events. In the array form the optional positions
// must be given (null for none).
#pragma once

#include <array>
#include <string_view>
#include <tuple>

#include "codec/codec.h"
#include "remote/wire/host_events.h"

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
