// A loopback TCP endpoint that takes connections and closes them without an answer: a server
// that is there but never speaks.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

namespace ombly::platform::testing {

class SilentLoopbackEndpoint {
public:
    SilentLoopbackEndpoint() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t size = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        ::listen(fd_, 4);
        closer_ = std::thread([this] {
            while (!stop_.load()) {
                pollfd watch{fd_, POLLIN, 0};
                if (::poll(&watch, 1, 50) <= 0) continue;
                const int connection = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
                if (connection >= 0) ::close(connection);
            }
        });
    }
    ~SilentLoopbackEndpoint() {
        stop_.store(true);
        closer_.join();
        ::close(fd_);
    }
    SilentLoopbackEndpoint(const SilentLoopbackEndpoint&) = delete;
    SilentLoopbackEndpoint& operator=(const SilentLoopbackEndpoint&) = delete;

    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread closer_;
};

}  // namespace ombly::platform::testing
