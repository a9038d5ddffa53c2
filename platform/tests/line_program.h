// A program run as a child with its standard input and output on pipes, spoken to line by
// line: for tests of programs that read requests and write answers. Every wait is bounded, and
// a child still running when the object goes away (a failed assertion included) is killed.
// Header-only, for the tests of every layer.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace ombly::platform::testing {

class LineProgram {
public:
    using Millis = std::chrono::milliseconds;

    LineProgram(const char* path, std::vector<std::string> arguments = {}) {
        int input[2];
        int output[2];
        if (pipe2(input, O_CLOEXEC) != 0) {
            error_ = std::string("pipe: ") + std::strerror(errno);
            return;
        }
        if (pipe2(output, O_CLOEXEC) != 0) {
            error_ = std::string("pipe: ") + std::strerror(errno);
            close(input[0]);
            close(input[1]);
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        // The child starts with default signal handling whatever the test runner set up.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t none;
        sigemptyset(&none);
        sigset_t pipe_signal;
        sigemptyset(&pipe_signal);
        sigaddset(&pipe_signal, SIGPIPE);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &pipe_signal);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(path));
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        const int spawned = posix_spawn(&pid_, path, &actions, &attributes, argv.data(), environ);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        close(input[0]);
        close(output[1]);
        if (spawned != 0) {
            error_ = std::string("spawn ") + path + ": " + std::strerror(spawned);
            pid_ = -1;
            close(input[1]);
            close(output[0]);
            return;
        }
        to_child_ = input[1];
        from_child_ = output[0];
    }

    LineProgram(const LineProgram&) = delete;
    LineProgram& operator=(const LineProgram&) = delete;

    ~LineProgram() {
        close_input();
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (from_child_ >= 0) close(from_child_);
    }

    bool started() const { return pid_ > 0; }
    const std::string& error() const { return error_; }

    // Writes the line and its newline; false when the child no longer reads. SIGPIPE is held
    // back on this thread so that a dead child shows up as a failed write, not a killed test.
    bool write_line(std::string_view line) {
        if (to_child_ < 0) return false;
        std::string text(line);
        text += '\n';
        sigset_t pipe_signal;
        sigemptyset(&pipe_signal);
        sigaddset(&pipe_signal, SIGPIPE);
        sigset_t previous;
        pthread_sigmask(SIG_BLOCK, &pipe_signal, &previous);
        bool written = true;
        bool broken_pipe = false;
        for (std::size_t done = 0; done < text.size();) {
            const ssize_t n = write(to_child_, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                broken_pipe = errno == EPIPE;
                written = false;
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        if (broken_pipe && !sigismember(&previous, SIGPIPE)) {
            const timespec no_wait{};
            while (sigtimedwait(&pipe_signal, nullptr, &no_wait) == SIGPIPE) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        return written;
    }

    // The next line of output without its newline, or nothing on timeout or end of output.
    std::optional<std::string> read_line(Millis timeout = std::chrono::seconds(3)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            if (const auto end = buffer_.find('\n'); end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return line;
            }
            if (!fill(deadline)) return std::nullopt;
        }
    }

    // True when the output ends (the child closed it) within the timeout with nothing unread.
    bool output_ends(Millis timeout = std::chrono::seconds(5)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (fill(deadline)) {
        }
        return at_end_ && buffer_.empty();
    }
    const std::string& unread() const { return buffer_; }

    void close_input() {
        if (to_child_ >= 0) close(to_child_);
        to_child_ = -1;
    }

    // The exit code once the child has exited; nothing if it is still running at the timeout;
    // -1 when a signal ended it.
    std::optional<int> wait_exit(Millis timeout = std::chrono::seconds(5)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (pid_ > 0) {
            int status = 0;
            const pid_t reaped = waitpid(pid_, &status, WNOHANG);
            if (reaped == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            if (reaped < 0 && errno != EINTR) return std::nullopt;
            if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return std::nullopt;
    }

private:
    // Reads what is available into the buffer; false on timeout or end of output.
    bool fill(std::chrono::steady_clock::time_point deadline) {
        while (!at_end_ && from_child_ >= 0) {
            const auto left = std::chrono::duration_cast<Millis>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd ready{from_child_, POLLIN, 0};
            const int polled = poll(&ready, 1, static_cast<int>(left.count()));
            if (polled < 0 && errno == EINTR) continue;
            if (polled < 0) return false;
            if (polled == 0) continue;
            char chunk[4096];
            const ssize_t n = read(from_child_, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                at_end_ = true;
                return false;
            }
            buffer_.append(chunk, static_cast<std::size_t>(n));
            return true;
        }
        return false;
    }

    pid_t pid_ = -1;
    int to_child_ = -1;
    int from_child_ = -1;
    bool at_end_ = false;
    std::string buffer_;
    std::string error_;
};

}  // namespace ombly::platform::testing
