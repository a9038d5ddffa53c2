#include "authentication/askpass_client.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string.h>
#include <cstdlib>
#include <cstring>

#include "authentication/secret_text.h"
#include "authentication/wire_request.h"
#include "base/text/utf8.h"
#include "platform/process/unique_fd.h"

namespace ombly::authentication {
namespace {

using platform::IoErrorKind;

constexpr int kConnectTimeoutMs = 5000;
constexpr int kSendTimeoutSeconds = 5;
constexpr int kReceiveTimeoutSeconds = 180;
constexpr std::size_t kLongestJson = 16'384;
constexpr std::size_t kLongestReply = 16'384;

struct SocketAddress {
    sockaddr_storage storage{};
    socklen_t length = 0;
};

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

std::optional<SocketAddress> parse_address(std::string_view text) {
    SocketAddress out;
    if (text.starts_with('[')) {
        const auto close = text.find("]:");
        if (close == std::string_view::npos) return std::nullopt;
        const auto port = parse_port(text.substr(close + 2));
        const std::string host(text.substr(1, close - 1));
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&out.storage);
        if (!port || ::inet_pton(AF_INET6, host.c_str(), &v6->sin6_addr) != 1) return std::nullopt;
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(*port);
        out.length = sizeof(sockaddr_in6);
        return out;
    }
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const auto port = parse_port(text.substr(colon + 1));
    const std::string host(text.substr(0, colon));
    auto* v4 = reinterpret_cast<sockaddr_in*>(&out.storage);
    if (!port || ::inet_pton(AF_INET, host.c_str(), &v4->sin_addr) != 1) return std::nullopt;
    v4->sin_family = AF_INET;
    v4->sin_port = htons(*port);
    out.length = sizeof(sockaddr_in);
    return out;
}

bool is_loopback(const SocketAddress& address) {
    if (address.storage.ss_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(&address.storage);
        return (ntohl(v4->sin_addr.s_addr) >> 24) == 127;
    }
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&address.storage);
    return IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr);
}

std::optional<std::string> unicode_variable(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !text::is_valid_utf8(value)) return std::nullopt;
    return std::string(value);
}

platform::IoResult<platform::UniqueFd> connect_with_timeout(const SocketAddress& address) {
    platform::UniqueFd socket(::socket(address.storage.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socket.valid()) return fail(platform::last_io_error());
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address.storage), address.length) != 0) {
        if (errno != EINPROGRESS) return fail(platform::last_io_error());
        pollfd entry{socket.get(), POLLOUT, 0};
        const int ready = ::poll(&entry, 1, kConnectTimeoutMs);
        if (ready == 0) return fail(platform::io_error(IoErrorKind::TimedOut, "connection timed out"));
        if (ready < 0) return fail(platform::last_io_error());
        int error = 0;
        socklen_t length = sizeof error;
        ::getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &error, &length);
        if (error != 0) return fail(platform::io_error_from_errno(error));
    }
    const int flags = ::fcntl(socket.get(), F_GETFL);
    if (flags < 0 || ::fcntl(socket.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return fail(platform::last_io_error());
    return socket;
}

platform::IoStatus set_timeouts(int fd) {
    const timeval receive{kReceiveTimeoutSeconds, 0};
    const timeval send{kSendTimeoutSeconds, 0};
    if (::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &receive, sizeof receive) != 0 ||
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &send, sizeof send) != 0) {
        return fail(platform::last_io_error());
    }
    return Ok{};
}

platform::IoStatus send_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0) return fail(platform::last_io_error());
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return Ok{};
}

platform::IoStatus write_stdout(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return fail(platform::last_io_error());
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return Ok{};
}

}  // namespace

bool is_loopback_address(std::string_view address) {
    const auto parsed = parse_address(address);
    return parsed && is_loopback(*parsed);
}

std::optional<std::string> askpass_mode_prompt(const std::vector<std::string>& arguments, const char* mode_variable) {
    if (!arguments.empty() && arguments[0] == "--ombly-git-askpass") {
        return arguments.size() > 1 ? arguments[1] : std::string();
    }
    if (mode_variable && std::string_view(mode_variable) == "1" && arguments.size() == 1) return arguments[0];
    return std::nullopt;
}

platform::IoStatus run_askpass_client(std::string_view prompt) {
    const auto address_text = unicode_variable("OMBLY_GIT_ASKPASS_ADDRESS");
    if (!address_text) return fail(platform::io_error(IoErrorKind::Other, "askpass address is missing"));
    const auto address = parse_address(*address_text);
    if (!address) return fail(platform::io_error(IoErrorKind::Other, "askpass address is invalid"));
    if (!is_loopback(*address)) {
        return fail(platform::io_error(IoErrorKind::PermissionDenied, "askpass address is not a loopback address"));
    }
    auto token = unicode_variable("OMBLY_GIT_ASKPASS_TOKEN");
    if (!token) return fail(platform::io_error(IoErrorKind::Other, "askpass token is missing"));

    auto socket = connect_with_timeout(*address);
    if (!socket) return fail(socket.error());
    if (auto timed = set_timeouts(socket->get()); !timed) return timed;

    std::string line = WireRequest{SecretText(*token), std::string(prompt)}.serialize();
    wipe(*token);
    if (line.size() > kLongestJson) {
        wipe(line);
        return fail(platform::io_error(IoErrorKind::InvalidInput, "askpass request is too long"));
    }
    line.push_back('\n');
    const platform::IoStatus sent = send_all(socket->get(), line);
    wipe(line);
    if (!sent) return sent;

    std::string reply;
    reply.reserve(kLongestReply);
    std::array<char, 4096> chunk{};
    while (reply.size() < kLongestReply) {
        const std::size_t room = std::min(chunk.size(), kLongestReply - reply.size());
        const ssize_t got = ::recv(socket->get(), chunk.data(), room, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const platform::IoError error = platform::last_io_error();
            wipe(reply);
            ::explicit_bzero(chunk.data(), chunk.size());
            return fail(error);
        }
        if (got == 0) break;
        reply.append(chunk.data(), static_cast<std::size_t>(got));
    }
    ::explicit_bzero(chunk.data(), chunk.size());
    socket->reset();
    if (reply.empty() || reply.back() != '\n') {
        wipe(reply);
        return fail(platform::io_error(IoErrorKind::Interrupted, "no answer"));
    }
    const platform::IoStatus written = write_stdout(reply);
    wipe(reply);
    return written;
}

}  // namespace ombly::authentication
