// Typed records of the six resource events of the remote host (watches, processes and
// terminals), one decoder per event. Output bytes stay in their Base64 form; consumers decode
// them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "remote/wire/host_event.h"
#include "wire/remote_host_enums.h"

namespace ombly::remote {

enum class WatchErrorCode { LimitReached, RootRemoved };

enum class OutputStream { Stdout, Stderr };

struct WatchErrorEvent {
    std::uint64_t watch_id = 0;
    WatchErrorCode code = WatchErrorCode::LimitReached;
    std::string message;
    friend bool operator==(const WatchErrorEvent&, const WatchErrorEvent&) = default;
};

struct FileChange {
    std::string path;
    FileChangeKind kind = FileChangeKind::Modified;
    friend bool operator==(const FileChange&, const FileChange&) = default;
};

struct WatchChangedEvent {
    std::uint64_t watch_id = 0;
    std::vector<FileChange> changes;
    // The host dropped changes; the list is incomplete.
    bool overflow = false;
    friend bool operator==(const WatchChangedEvent&, const WatchChangedEvent&) = default;
};

struct ProcessOutputEvent {
    std::uint64_t process_id = 0;
    OutputStream stream = OutputStream::Stdout;
    std::string data;
    friend bool operator==(const ProcessOutputEvent&, const ProcessOutputEvent&) = default;
};

struct ProcessExitEvent {
    std::uint64_t process_id = 0;
    std::optional<std::int32_t> exit_code;
    std::optional<std::int32_t> signal;
    friend bool operator==(const ProcessExitEvent&, const ProcessExitEvent&) = default;
};

struct TerminalOutputEvent {
    std::uint64_t terminal_id = 0;
    std::string data;
    friend bool operator==(const TerminalOutputEvent&, const TerminalOutputEvent&) = default;
};

struct TerminalExitEvent {
    std::uint64_t terminal_id = 0;
    std::optional<std::int32_t> exit_code;
    std::optional<std::int32_t> signal;
    friend bool operator==(const TerminalExitEvent&, const TerminalExitEvent&) = default;
};

// Each reads the event's params without consuming the event.
Result<WatchErrorEvent, RemoteProtocolError> decode_watch_error_event(const RemoteHostEvent& event);
Result<WatchChangedEvent, RemoteProtocolError> decode_watch_changed_event(const RemoteHostEvent& event);
Result<ProcessOutputEvent, RemoteProtocolError> decode_process_output_event(const RemoteHostEvent& event);
Result<ProcessExitEvent, RemoteProtocolError> decode_process_exit_event(const RemoteHostEvent& event);
Result<TerminalOutputEvent, RemoteProtocolError> decode_terminal_output_event(const RemoteHostEvent& event);
Result<TerminalExitEvent, RemoteProtocolError> decode_terminal_exit_event(const RemoteHostEvent& event);

}  // namespace ombly::remote
