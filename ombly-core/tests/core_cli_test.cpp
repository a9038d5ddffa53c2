// Drives the real console drivers as child processes through pipes.
#include <gtest/gtest.h>


#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "build_paths.h"
#include "line_program.h"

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

using DriverProcess = platform::testing::LineProgram;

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
