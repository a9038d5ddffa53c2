#include "authentication/askpass_client.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <string.h>
#include <cstdlib>
#include <cstring>
#include <span>

#include "authentication/secret_text.h"
#include "authentication/wire_request.h"
#include "base/text/utf8.h"
#include "platform/net/stream_socket.h"
#include "platform/system/this_process.h"
#include "platform/process/unique_fd.h"

namespace ombly::authentication {
namespace {

using platform::IoErrorKind;

constexpr std::chrono::milliseconds kConnectTimeout{5000};
constexpr std::chrono::seconds kSendTimeout{5};
constexpr std::chrono::seconds kReceiveTimeout{180};
constexpr std::size_t kLongestJson = 16'384;
constexpr std::size_t kLongestReply = 16'384;

std::optional<std::string> unicode_variable(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !text::is_valid_utf8(value)) return std::nullopt;
    return std::string(value);
}

}  // namespace

bool is_loopback_address(std::string_view address) {
    const auto parsed = platform::net::parse_socket_address(address);
    return parsed && platform::net::is_loopback(*parsed);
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
    const auto address = platform::net::parse_socket_address(*address_text);
    if (!address) return fail(platform::io_error(IoErrorKind::Other, "askpass address is invalid"));
    if (!platform::net::is_loopback(*address)) {
        return fail(platform::io_error(IoErrorKind::PermissionDenied, "askpass address is not a loopback address"));
    }
    auto token = unicode_variable("OMBLY_GIT_ASKPASS_TOKEN");
    if (!token) return fail(platform::io_error(IoErrorKind::Other, "askpass token is missing"));

    auto socket = platform::net::connect_stream(*address, kConnectTimeout);
    if (!socket) return fail(socket.error());
    if (auto timed = platform::net::set_stream_timeouts(socket->get(), kReceiveTimeout, kSendTimeout); !timed)
        return timed;

    std::string line = WireRequest{SecretText(*token), std::string(prompt)}.serialize();
    wipe(*token);
    if (line.size() > kLongestJson) {
        wipe(line);
        return fail(platform::io_error(IoErrorKind::InvalidInput, "askpass request is too long"));
    }
    line.push_back('\n');
    const platform::IoStatus sent = platform::net::send_all(socket->get(), line, std::nullopt);
    wipe(line);
    if (!sent) return sent;

    std::string reply;
    reply.reserve(kLongestReply);
    std::array<char, 4096> chunk{};
    while (reply.size() < kLongestReply) {
        const std::size_t room = std::min(chunk.size(), kLongestReply - reply.size());
        const auto got = platform::net::receive_some(socket->get(), std::span<char>(chunk.data(), room));
        if (!got || !*got) {
            // A receive that waited out its time limit has nothing: that is a failure too.
            const platform::IoError error = got ? platform::io_error_from_errno(EAGAIN) : got.error();
            wipe(reply);
            ::explicit_bzero(chunk.data(), chunk.size());
            return fail(error);
        }
        if (**got == 0) break;
        reply.append(chunk.data(), **got);
    }
    ::explicit_bzero(chunk.data(), chunk.size());
    socket->reset();
    if (reply.empty() || reply.back() != '\n') {
        wipe(reply);
        return fail(platform::io_error(IoErrorKind::Interrupted, "no answer"));
    }
    const platform::IoStatus written = platform::system::write_standard_output(reply);
    wipe(reply);
    return written;
}

}  // namespace ombly::authentication
