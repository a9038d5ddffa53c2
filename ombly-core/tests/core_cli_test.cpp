// Drives the real console drivers as child processes through pipes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace ombly {
namespace {

using namespace std::chrono_literals;
using Millis = std::chrono::milliseconds;

constexpr const char* kCoreCli = OMBLY_CORE_CLI;
constexpr const char* kSlowCoreCli = OMBLY_SLOW_CORE_CLI;

// Generous bounds for a busy machine; a slow request sleeps 5 s, so an answer within these
// bounds cannot be the slow request finishing by itself.
constexpr Millis kAnswerWait = 3s;
constexpr Millis kExitWait = 5s;

constexpr std::string_view kPingData = R"("ok":true,"data":{"protocolVersion":1,"coreVersion":"0.1.0"}})";

std::string ping_answer(std::string_view id_json) { return R"({"id":)" + std::string(id_json) + "," + std::string(kPingData); }

std::string error_answer(std::string_view id_json, std::string_view code, std::string_view message) {
    return R"({"id":)" + std::string(id_json) + R"(,"ok":false,"error":{"code":")" + std::string(code) +
           R"(","message":")" + std::string(message) + R"("}})";
}

std::string cancelled_answer(std::string_view id_json) { return error_answer(id_json, "cancelled", "Operation was cancelled"); }
std::string timed_out_answer(std::string_view id_json) { return error_answer(id_json, "timed_out", "Operation timed out"); }

std::string cancel_line(std::string_view key) { return R"({"cancel":")" + std::string(key) + R"("})"; }
std::string cancel_answer(std::string_view key, bool found) {
    return R"({"cancel":")" + std::string(key) + R"(","found":)" + (found ? "true" : "false") + "}";
}

// A driver process with its standard input and output on pipes. Every wait is bounded, and a
// child still running when the object goes away (a failed assertion included) is killed.
class DriverProcess {
public:
    DriverProcess(const char* path, std::vector<std::string> arguments = {}) {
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

    DriverProcess(const DriverProcess&) = delete;
    DriverProcess& operator=(const DriverProcess&) = delete;

    ~DriverProcess() {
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
    std::optional<std::string> read_line(Millis timeout = kAnswerWait) {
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
    bool output_ends(Millis timeout = kExitWait) {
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
    std::optional<int> wait_exit(Millis timeout = kExitWait) {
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
            std::this_thread::sleep_for(5ms);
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

// Each of these reads one line and compares it with the expected text; on timeout they say so.
testing::AssertionResult next_line_is(DriverProcess& driver, const std::string& expected, Millis timeout = kAnswerWait) {
    const auto line = driver.read_line(timeout);
    if (!line) return testing::AssertionFailure() << "no line within " << timeout.count() << " ms; expected " << expected;
    if (*line != expected) return testing::AssertionFailure() << "got      " << *line << "\nexpected " << expected;
    return testing::AssertionSuccess();
}

// Ends the input and checks that the driver finishes cleanly with nothing more to say.
testing::AssertionResult finishes_cleanly(DriverProcess& driver) {
    driver.close_input();
    if (!driver.output_ends()) return testing::AssertionFailure() << "output did not end; unread: " << driver.unread();
    const auto code = driver.wait_exit();
    if (!code) return testing::AssertionFailure() << "driver did not exit";
    if (*code != 0) return testing::AssertionFailure() << "driver exited with " << *code;
    return testing::AssertionSuccess();
}

// A cancel line can reach the driver before the request it names has been registered on its
// thread; the driver then rightly answers false. Retry until the request is found.
testing::AssertionResult cancel_until_found(DriverProcess& driver, const std::string& key) {
    constexpr int kTries = 200;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        if (!driver.write_line(cancel_line(key))) return testing::AssertionFailure() << "driver stopped reading";
        const auto answer = driver.read_line();
        if (!answer) return testing::AssertionFailure() << "no answer to the cancel line";
        if (*answer == cancel_answer(key, true)) return testing::AssertionSuccess();
        if (*answer != cancel_answer(key, false)) return testing::AssertionFailure() << "unexpected line " << *answer;
        std::this_thread::sleep_for(10ms);
    }
    return testing::AssertionFailure() << "request under key \"" << key << "\" never found";
}

std::string slow_ping(std::string_view identity, unsigned sleep_ms, std::string_view extra = {}) {
    std::string line = "{";
    if (!identity.empty()) line += std::string(identity) + ",";
    line += R"("command":"core.ping",)";
    if (!extra.empty()) line += std::string(extra) + ",";
    return line + R"("payload":{"sleepMilliseconds":)" + std::to_string(sleep_ms) + "}}";
}

#define ASSERT_STARTED(driver) ASSERT_TRUE((driver).started()) << (driver).error()

TEST(CoreCliSequential, AnswersEveryLineInInputOrder) {
    struct Exchange {
        std::string request;
        std::string response;
    };
    const std::string invalid = R"({"id":null,"ok":false,"error":{"code":"invalid_request","message":"Invalid JSON request","details":"EOF while parsing a value at line 1 column )";
    const Exchange exchanges[] = {
        {R"({"id":"1","command":"core.ping"})", R"({"id":"1","ok":true,"data":{"protocolVersion":1,"coreVersion":"0.1.0"}})"},
        {"", invalid + R"(0"}})"},
        {"   ", invalid + R"(3"}})"},
        {R"({"id":"2","command":"no.suchCommand"})",
         R"({"id":"2","ok":false,"error":{"code":"not_supported","message":"Unsupported core command","details":"no.suchCommand"}})"},
        // Timeouts that must never expire, however the deadline arithmetic treats them.
        {R"({"id":"3","command":"core.ping","timeoutMilliseconds":0})", ping_answer(R"("3")")},
        {R"({"id":"4","command":"core.ping","timeoutMilliseconds":9223372036854775808})", ping_answer(R"("4")")},
        {R"({"id":"5","command":"core.ping","timeoutMilliseconds":18446744073709551615})", ping_answer(R"("5")")},
        {R"({"command":"core.ping"})", ping_answer("null")},
    };
    DriverProcess driver(kCoreCli);
    ASSERT_STARTED(driver);
    for (const Exchange& exchange : exchanges) ASSERT_TRUE(driver.write_line(exchange.request));
    for (const Exchange& exchange : exchanges) {
        SCOPED_TRACE("request: " + exchange.request);
        ASSERT_TRUE(next_line_is(driver, exchange.response));
    }
    EXPECT_TRUE(finishes_cleanly(driver));
}

TEST(CoreCliSequential, SlowRequestIsAnsweredBeforeTheOneAfterIt) {
    DriverProcess driver(kSlowCoreCli);
    ASSERT_STARTED(driver);
    ASSERT_TRUE(driver.write_line(slow_ping(R"("id":"slow")", 300)));
    ASSERT_TRUE(driver.write_line(R"({"id":"fast","command":"core.ping"})"));
    EXPECT_TRUE(next_line_is(driver, ping_answer(R"("slow")")));
    EXPECT_TRUE(next_line_is(driver, ping_answer(R"("fast")")));
    EXPECT_TRUE(finishes_cleanly(driver));
}

TEST(CoreCliConcurrent, FastRequestIsAnsweredWhileASlowOneRuns) {
    DriverProcess driver(kSlowCoreCli, {"--concurrent"});
    ASSERT_STARTED(driver);
    ASSERT_TRUE(driver.write_line(slow_ping(R"("id":"slow","operationId":"slow-key")", 5000)));
    ASSERT_TRUE(driver.write_line(R"({"id":"fast","command":"core.ping"})"));
    EXPECT_TRUE(next_line_is(driver, ping_answer(R"("fast")")));

    ASSERT_TRUE(cancel_until_found(driver, "slow-key"));
    EXPECT_TRUE(next_line_is(driver, cancelled_answer(R"("slow")")));
    EXPECT_TRUE(finishes_cleanly(driver));
}

// The key of a request is its operationId (the empty one included), else its id.
TEST(CoreCliConcurrent, CancelLineStopsTheRunningRequestUnderItsKey) {
    struct Case {
        const char* name;
        std::string identity;
        std::string key;
        std::string id_json;
    };
    const Case cases[] = {
        {"operationId", R"("id":"1","operationId":"k1")", "k1", R"("1")"},
        {"id without operationId", R"("id":"abc")", "abc", R"("abc")"},
        {"empty operationId", R"("id":"2","operationId":"")", "", R"("2")"},
        {"operationId without id", R"("operationId":"k3")", "k3", "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DriverProcess driver(kSlowCoreCli, {"--concurrent"});
        ASSERT_STARTED(driver);
        ASSERT_TRUE(driver.write_line(slow_ping(c.identity, 5000)));
        ASSERT_TRUE(cancel_until_found(driver, c.key));
        EXPECT_TRUE(next_line_is(driver, cancelled_answer(c.id_json)));
        EXPECT_TRUE(finishes_cleanly(driver));
    }
}

TEST(CoreCliConcurrent, CancelLineForAKeyWithoutRunningRequestIsNotFound) {
    DriverProcess driver(kSlowCoreCli, {"--concurrent"});
    ASSERT_STARTED(driver);
    ASSERT_TRUE(driver.write_line(cancel_line("nobody")));
    EXPECT_TRUE(next_line_is(driver, cancel_answer("nobody", false)));

    // While a request keyed by its operationId runs, its id is no key. Cancel lines keep going
    // for the whole life of the request, so a wrong key would be found at least once.
    ASSERT_TRUE(driver.write_line(slow_ping(R"("id":"7","operationId":"op-7")", 300)));
    constexpr int kMaxCancels = 2000;
    bool answered = false;
    for (int sent = 0; sent < kMaxCancels && !answered; ++sent) {
        ASSERT_TRUE(driver.write_line(cancel_line("7")));
        const auto line = driver.read_line();
        ASSERT_TRUE(line) << "no answer after " << sent << " cancel lines";
        if (*line == ping_answer(R"("7")")) {
            answered = true;
            // The cancel line sent with this round is still to be answered.
            EXPECT_TRUE(next_line_is(driver, cancel_answer("7", false)));
        } else {
            ASSERT_EQ(*line, cancel_answer("7", false));
        }
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_TRUE(answered) << "the request was not answered while cancel lines were sent";
    EXPECT_TRUE(finishes_cleanly(driver));
}

// A deadline applies whether or not the request can be cancelled by a key.
TEST(CoreCliConcurrent, RequestPastItsTimeoutIsAnsweredTimedOut) {
    struct Case {
        const char* name;
        std::string identity;
        std::string id_json;
    };
    const Case cases[] = {
        {"with id", R"("id":"t")", R"("t")"},
        {"without id or operationId", "", "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DriverProcess driver(kSlowCoreCli, {"--concurrent"});
        ASSERT_STARTED(driver);
        ASSERT_TRUE(driver.write_line(slow_ping(c.identity, 5000, R"("timeoutMilliseconds":50)")));
        EXPECT_TRUE(next_line_is(driver, timed_out_answer(c.id_json)));
        EXPECT_TRUE(finishes_cleanly(driver));
    }
}

TEST(CoreCliConcurrent, EndOfInputWaitsForRunningRequests) {
    DriverProcess driver(kSlowCoreCli, {"--concurrent"});
    ASSERT_STARTED(driver);
    ASSERT_TRUE(driver.write_line(slow_ping(R"("id":"last")", 300)));
    ASSERT_TRUE(driver.write_line(""));
    driver.close_input();
    // Two answers in either order: the empty request's and the slow one's.
    std::vector<std::string> lines;
    for (int i = 0; i < 2; ++i) {
        auto line = driver.read_line();
        ASSERT_TRUE(line) << "missing answer " << i;
        lines.push_back(*line);
    }
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines[0], ping_answer(R"("last")"));
    EXPECT_EQ(lines[1],
              R"({"id":null,"ok":false,"error":{"code":"invalid_request","message":"Invalid JSON request","details":"EOF while parsing a value at line 1 column 0"}})");
    EXPECT_TRUE(finishes_cleanly(driver));
}

// More slow requests than the driver has workers: the ones that wait for a worker are
// registered already, so every cancel line finds its request at the first try, and every
// request is answered exactly once.
TEST(CoreCliConcurrent, CancelLinesReachEveryRequestWhileEveryWorkerIsBusy) {
    constexpr int kSlow = 40;  // above any pool size the driver picks
    DriverProcess driver(kSlowCoreCli, {"--concurrent"});
    ASSERT_STARTED(driver);
    std::vector<std::string> expected;
    for (int i = 0; i < kSlow; ++i) {
        const std::string n = std::to_string(i);
        ASSERT_TRUE(driver.write_line(slow_ping(R"("id":")" + n + R"(","operationId":"k)" + n + R"(")", 600000)));
        expected.push_back(cancelled_answer(R"(")" + n + R"(")"));
        expected.push_back(cancel_answer("k" + n, true));
    }
    ASSERT_TRUE(driver.write_line(R"({"id":"fast","command":"core.ping"})"));
    expected.push_back(ping_answer(R"("fast")"));
    for (int i = 0; i < kSlow; ++i) ASSERT_TRUE(driver.write_line(cancel_line("k" + std::to_string(i))));

    std::vector<std::string> lines;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        auto line = driver.read_line();
        ASSERT_TRUE(line) << "missing answer " << i << " of " << expected.size();
        lines.push_back(*line);
    }
    std::sort(lines.begin(), lines.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(finishes_cleanly(driver));
}

TEST(CoreCliConcurrent, AFloodOfLinesIsAnsweredOnceEach) {
    constexpr int kLines = 3000;
    DriverProcess driver(kCoreCli, {"--concurrent"});
    ASSERT_STARTED(driver);
    std::vector<std::string> expected;
    // Written while answers are read, so that neither pipe fills while the other waits.
    std::thread writer([&driver] {
        for (int i = 0; i < kLines; ++i)
            if (!driver.write_line(R"({"id":")" + std::to_string(i) + R"(","command":"core.ping"})")) return;
        driver.write_line("not json");
    });
    for (int i = 0; i < kLines; ++i) expected.push_back(ping_answer(R"(")" + std::to_string(i) + R"(")"));
    expected.push_back(
        R"({"id":null,"ok":false,"error":{"code":"invalid_request","message":"Invalid JSON request","details":"expected ident at line 1 column 2"}})");
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        auto line = driver.read_line();
        if (!line) break;
        lines.push_back(*line);
    }
    writer.join();
    ASSERT_EQ(lines.size(), expected.size());
    std::sort(lines.begin(), lines.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(finishes_cleanly(driver));
}

}  // namespace
}  // namespace ombly
