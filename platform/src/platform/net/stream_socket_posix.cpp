#include "platform/net/stream_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ombly::platform::net {

namespace {

static_assert(sizeof(sockaddr_storage) <= sizeof(SocketAddress::storage));

std::optional<std::uint16_t> parse_port(std::string_view text) {
    if (text.empty() || text.size() > 5) return std::nullopt;
    unsigned value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

const sockaddr_storage& storage_of(const SocketAddress& address) {
    return *reinterpret_cast<const sockaddr_storage*>(address.storage.data());
}

}  // namespace

std::optional<SocketAddress> parse_socket_address(std::string_view text) {
    SocketAddress out;
    if (text.starts_with('[')) {
        const auto close = text.find("]:");
        if (close == std::string_view::npos) return std::nullopt;
        const auto port = parse_port(text.substr(close + 2));
        const std::string host(text.substr(1, close - 1));
        sockaddr_in6 v6{};
        if (!port || ::inet_pton(AF_INET6, host.c_str(), &v6.sin6_addr) != 1) return std::nullopt;
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons(*port);
        std::memcpy(out.storage.data(), &v6, sizeof v6);
        out.length = sizeof v6;
        return out;
    }
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const auto port = parse_port(text.substr(colon + 1));
    const std::string host(text.substr(0, colon));
    sockaddr_in v4{};
    if (!port || ::inet_pton(AF_INET, host.c_str(), &v4.sin_addr) != 1) return std::nullopt;
    v4.sin_family = AF_INET;
    v4.sin_port = htons(*port);
    std::memcpy(out.storage.data(), &v4, sizeof v4);
    out.length = sizeof v4;
    return out;
}

bool is_loopback(const SocketAddress& address) {
    if (storage_of(address).ss_family == AF_INET) {
        sockaddr_in v4{};
        std::memcpy(&v4, address.storage.data(), sizeof v4);
        return (ntohl(v4.sin_addr.s_addr) >> 24) == 127;
    }
    sockaddr_in6 v6{};
    std::memcpy(&v6, address.storage.data(), sizeof v6);
    return IN6_IS_ADDR_LOOPBACK(&v6.sin6_addr);
}

IoResult<UniqueFd> connect_stream(const SocketAddress& address, std::chrono::milliseconds limit) {
    UniqueFd socket(::socket(storage_of(address).ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socket.valid()) return fail(last_io_error());
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(address.storage.data()), address.length) != 0) {
        if (errno != EINPROGRESS) return fail(last_io_error());
        pollfd entry{socket.get(), POLLOUT, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(limit.count()));
        if (ready == 0) return fail(io_error(IoErrorKind::TimedOut, "connection timed out"));
        if (ready < 0) return fail(last_io_error());
        int error = 0;
        socklen_t length = sizeof error;
        ::getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &error, &length);
        if (error != 0) return fail(io_error_from_errno(error));
    }
    if (auto blocking = set_blocking(socket.get(), true); !blocking) return fail(std::move(blocking).error());
    return socket;
}

IoStatus set_stream_timeouts(int fd, std::chrono::seconds receive, std::chrono::seconds send) {
    const timeval receiving{static_cast<time_t>(receive.count()), 0};
    const timeval sending{static_cast<time_t>(send.count()), 0};
    if (::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &receiving, sizeof receiving) != 0 ||
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sending, sizeof sending) != 0) {
        return fail(last_io_error());
    }
    return Ok{};
}

IoStatus send_all(int fd, std::string_view bytes, std::optional<std::chrono::milliseconds> wait_for_room) {
    while (!bytes.empty()) {
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && errno == EAGAIN && wait_for_room) {
            pollfd entry{fd, POLLOUT, 0};
            if (::poll(&entry, 1, static_cast<int>(wait_for_room->count())) <= 0) {
                return fail(io_error(IoErrorKind::TimedOut, "sending timed out"));
            }
            continue;
        }
        if (sent == 0) return fail(io_error(IoErrorKind::WriteZero, "failed to write whole buffer"));
        return fail(last_io_error());
    }
    return Ok{};
}

IoResult<std::optional<std::size_t>> receive_some(int fd, std::span<char> buffer) {
    for (;;) {
        const ssize_t got = ::recv(fd, buffer.data(), buffer.size(), 0);
        if (got >= 0) return std::optional<std::size_t>(static_cast<std::size_t>(got));
        if (errno == EINTR) continue;
        if (errno == EAGAIN) return std::optional<std::size_t>();
        return fail(last_io_error());
    }
}

IoResult<StreamState> stream_state(int fd) {
    char byte = 0;
    for (;;) {
        const ssize_t got = ::recv(fd, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
        if (got > 0) return StreamState::Data;
        if (got == 0) return StreamState::Ended;
        if (errno == EINTR) continue;
        if (errno == EAGAIN) return StreamState::Nothing;
        return fail(last_io_error());
    }
}

IoStatus set_blocking(int fd, bool blocking) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK) != 0)
        return fail(last_io_error());
    return Ok{};
}

IoResult<bool> wait_readable(int fd, std::chrono::milliseconds limit) {
    pollfd entry{fd, POLLIN, 0};
    const int ready = ::poll(&entry, 1, static_cast<int>(limit.count()));
    if (ready < 0) {
        if (errno == EINTR) return false;
        return fail(last_io_error());
    }
    return ready > 0;
}

IoResult<UniqueFd> listen_on_loopback() {
    UniqueFd socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket.valid()) return fail(last_io_error());
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(socket.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(socket.get(), 16) != 0) {
        return fail(last_io_error());
    }
    if (auto made = set_blocking(socket.get(), false); !made) return fail(std::move(made).error());
    return socket;
}

IoResult<std::string> local_address(int listener) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) return fail(last_io_error());
    std::array<char, INET_ADDRSTRLEN> text{};
    ::inet_ntop(AF_INET, &address.sin_addr, text.data(), text.size());
    return std::string(text.data()) + ":" + std::to_string(ntohs(address.sin_port));
}

IoResult<std::optional<UniqueFd>> accept_connection(int listener) {
    UniqueFd accepted(::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (accepted.valid()) return std::optional<UniqueFd>(std::move(accepted));
    if (errno == EAGAIN || errno == EINTR) return std::optional<UniqueFd>();
    return fail(last_io_error());
}

}  // namespace ombly::platform::net
