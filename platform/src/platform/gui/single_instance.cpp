#include "platform/gui/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "json/reader.h"
#include "json/writer.h"

namespace ombly::gui {

namespace {

constexpr std::size_t kMaxMessage = 1 << 20;

struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    int release() { return std::exchange(fd, -1); }
};

bool fill_address(const std::filesystem::path& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const std::string text = path.string();
    if (text.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

bool write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Reads until the peer shuts down its side, at most kMaxMessage bytes, within `timeout_ms`.
bool read_all(int fd, std::string& out, int timeout_ms) {
    char buffer[4096];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, timeout_ms) <= 0) return false;
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        out.append(buffer, static_cast<std::size_t>(n));
        if (out.size() > kMaxMessage) return false;
    }
}

std::string encode(const SecondStart& start) {
    json::Array args;
    for (const std::string& a : start.arguments) args.emplace_back(a);
    json::Object object;
    object.append_new("arguments", json::Value(std::move(args)));
    object.append_new("cwd", json::Value(start.working_directory));
    auto text = json::write(json::Value(std::move(object)));
    return text ? *text : std::string("{\"arguments\":[],\"cwd\":\"\"}");
}

std::optional<SecondStart> decode(const std::string& text) {
    auto value = json::parse(text);
    if (!value) return std::nullopt;
    SecondStart out;
    const json::Value* args = value->find("arguments");
    const json::Value* cwd = value->find("cwd");
    if (!args || !args->is_array() || !cwd || !cwd->is_string()) return std::nullopt;
    for (const json::Value& a : args->as_array())
        if (a.is_string()) out.arguments.push_back(a.as_string());
    out.working_directory = cwd->as_string();
    return out;
}

enum class HandOver { Delivered, NoListener, Unanswered };

// Hands `start` to the running instance.
HandOver hand_over(const std::filesystem::path& path, const SecondStart& start) {
    sockaddr_un address;
    if (!fill_address(path, address)) return HandOver::NoListener;
    Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (fd.fd < 0) return HandOver::NoListener;
    if (::connect(fd.fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return HandOver::NoListener;
    if (!write_all(fd.fd, encode(start))) return HandOver::Unanswered;
    ::shutdown(fd.fd, SHUT_WR);
    std::string ack;
    return read_all(fd.fd, ack, 5000) && ack == "ok" ? HandOver::Delivered : HandOver::Unanswered;
}

}  // namespace

bool instance_running(const std::filesystem::path& path) {
    sockaddr_un address;
    if (!fill_address(path, address)) return false;
    Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    return fd.fd >= 0 && ::connect(fd.fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

std::filesystem::path single_instance_socket_path(const std::string& identifier) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') return std::filesystem::path(runtime) / (identifier + ".sock");
    const std::filesystem::path folder = "/tmp/" + identifier + "-" + std::to_string(::getuid());
    ::mkdir(folder.c_str(), 0700);
    return folder / "instance.sock";
}

Result<std::unique_ptr<SingleInstance>, std::string> SingleInstance::acquire(const std::filesystem::path& path,
                                                                           const SecondStart& start) {
    std::unique_ptr<SingleInstance> out(new SingleInstance());
    out->socket_ = path;
    for (int attempt = 0; attempt < 3; ++attempt) {
        switch (hand_over(path, start)) {
            case HandOver::Delivered:
                return out;  // another instance took the start
            case HandOver::Unanswered:
                // Someone listens but did not take the start: never take its socket away.
                return fail(std::string("the running instance did not take this start"));
            case HandOver::NoListener:
                break;
        }
        sockaddr_un address;
        if (!fill_address(path, address)) return fail(std::string("single-instance socket path is too long"));
        Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (fd.fd < 0) return fail(std::string("cannot create the single-instance socket: ") + std::strerror(errno));
        const mode_t previous = ::umask(0177);  // the socket is created with mode 0600
        const int bound = ::bind(fd.fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::umask(previous);
        if (bound == 0) {
            ::chmod(path.c_str(), 0600);
            if (::listen(fd.fd, 16) != 0) return fail(std::string("cannot listen: ") + std::strerror(errno));
            out->listen_fd_ = fd.release();
            if (::pipe2(out->wake_fd_, O_CLOEXEC) != 0) return fail(std::string("cannot create a wake-up pipe"));
            return out;
        }
        if (errno != EADDRINUSE) return fail(std::string("cannot bind the single-instance socket: ") + std::strerror(errno));
        // A socket file that nobody answers on is left from a crashed instance.
        struct stat info;
        if (::lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == ::getuid())
            ::unlink(path.c_str());
    }
    return fail(std::string("no running instance answers and the single-instance socket cannot be taken"));
}

void SingleInstance::serve(std::function<void(SecondStart)> on_start) {
    if (listen_fd_ < 0) return;
    listener_ = std::thread([this, on_start = std::move(on_start)] {
        for (;;) {
            pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {wake_fd_[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            if (fds[1].revents) return;
            Fd peer(::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC));
            if (peer.fd < 0) continue;
            ucred credentials{};
            socklen_t size = sizeof credentials;
            if (::getsockopt(peer.fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
                credentials.uid != ::getuid())
                continue;  // only the same user may hand over a start
            std::string message;
            if (!read_all(peer.fd, message, 5000)) continue;
            auto start = decode(message);
            if (!start) continue;
            on_start(std::move(*start));
            write_all(peer.fd, "ok");
        }
    });
}

SingleInstance::~SingleInstance() {
    if (wake_fd_[1] >= 0) {
        (void)!::write(wake_fd_[1], "x", 1);
    }
    if (listener_.joinable()) listener_.join();
    if (listen_fd_ >= 0) {
        ::close(listen_fd_);
        ::unlink(socket_.c_str());
    }
    for (int fd : wake_fd_)
        if (fd >= 0) ::close(fd);
}

}  // namespace ombly::gui
