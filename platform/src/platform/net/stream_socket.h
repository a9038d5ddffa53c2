// Stream connections over the network interfaces, in terms that name no system: addresses
// parsed from text, connecting with a time limit, a listener on the loopback interface, and
// sending and receiving on the connected descriptors.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/process/io_error.h"
#include "platform/process/unique_fd.h"

namespace ombly::platform::net {

// An IPv4 or IPv6 address with its port; the bytes are the system's own form.
struct SocketAddress {
    std::array<unsigned char, 128> storage{};
    std::uint32_t length = 0;
};

// "127.0.0.1:4711" or "[::1]:4711"; nothing for anything else (host names included).
std::optional<SocketAddress> parse_socket_address(std::string_view text);
// 127.0.0.0/8 or ::1.
bool is_loopback(const SocketAddress& address);

// Connects a stream, waiting at most `limit` (TimedOut "connection timed out"); the stream
// then blocks on its sends and receives.
IoResult<UniqueFd> connect_stream(const SocketAddress& address, std::chrono::milliseconds limit);
// A blocking send or receive fails with WouldBlock once it has waited this long.
IoStatus set_stream_timeouts(int fd, std::chrono::seconds receive, std::chrono::seconds send);

// Sends all of `bytes`, never raising a broken-pipe signal. On a non-blocking stream a full
// buffer is waited on for at most `wait_for_room` each time (TimedOut "sending timed out"); without
// it a full buffer fails with WouldBlock.
IoStatus send_all(int fd, std::string_view bytes, std::optional<std::chrono::milliseconds> wait_for_room);
// Receives what is there, up to `buffer`'s size: 0 at the end of the stream; nothing when a
// non-blocking stream has no bytes yet. An interrupted receive is tried again.
IoResult<std::optional<std::size_t>> receive_some(int fd, std::span<char> buffer);

enum class StreamState : std::uint8_t { Nothing, Data, Ended };
// Looks without waiting or taking anything: bytes waiting, the peer's end of the stream, or
// nothing yet.
IoResult<StreamState> stream_state(int fd);

// Waits at most `limit` for `fd` to have something to read (for a listener: a connection).
IoResult<bool> wait_readable(int fd, std::chrono::milliseconds limit);
// Makes the sends and receives of `fd` wait (or answer at once with nothing).
IoStatus set_blocking(int fd, bool blocking);

// A non-blocking listening stream on 127.0.0.1, on a port the system chooses.
IoResult<UniqueFd> listen_on_loopback();
// The listener's own address, "127.0.0.1:<port>".
IoResult<std::string> local_address(int listener);
// The next waiting connection, non-blocking; nothing when none is waiting.
IoResult<std::optional<UniqueFd>> accept_connection(int listener);

}  // namespace ombly::platform::net
