// Reading a real child's output pipes to their ends, each on a thread of its own: lines as the
// child wrote them whatever the buffer size, both streams at once, and a blocked read that ends
// with the process tree.
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/process/output_pipe.h"
#include "platform/process/owned_process.h"

namespace ombly::platform {
namespace {

OwnedProcess start_shell(std::string script) {
    Command command;
    command.program = "/bin/sh";
    command.arguments = {"-c", std::move(script)};
    auto spawned = OwnedProcess::spawn(command, SpawnOptions{});
    if (!spawned) ADD_FAILURE() << spawned.error().text();
    return std::move(*spawned);
}

std::vector<std::string> lines_to_end(OutputPipe& pipe) {
    OutputLineReader reader(pipe);
    std::vector<std::string> lines;
    while (true) {
        auto line = reader.next_line();
        if (!line) {
            ADD_FAILURE() << line.error().text();
            break;
        }
        if (!*line) break;
        lines.push_back(std::move(**line));
    }
    return lines;
}

std::size_t bytes_to_end(OutputPipe& pipe) {
    std::vector<char> buffer(1000);
    std::size_t total = 0;
    while (true) {
        auto count = pipe.read_some(buffer);
        if (!count || *count == 0) return total;
        total += *count;
    }
}

TEST(OutputPipe, LinesKeepTheirLineEndsAndTheLastMayLackOne) {
    auto process = start_shell("printf 'a\\nb\\r\\n\\nlast'");
    OutputPipe out(std::move(process.stdout_pipe()));
    EXPECT_EQ(lines_to_end(out), (std::vector<std::string>{"a\n", "b\r\n", "\n", "last"}));
}

TEST(OutputPipe, LinesLongerThanTheBufferComeWhole) {
    const std::size_t length = 3 * kOutputLineBuffer + 5;
    auto process = start_shell("head -c " + std::to_string(length) + " /dev/zero | tr '\\0' x; printf '\\ny\\n'");
    OutputPipe out(std::move(process.stdout_pipe()));
    EXPECT_EQ(lines_to_end(out), (std::vector<std::string>{std::string(length, 'x') + "\n", "y\n"}));
}

TEST(OutputPipe, BufferedLinesNeedNoRead) {
    // One write of two lines, then a child that stays quiet: reading on would block.
    auto process = start_shell("printf 'a\\nb\\n'; exec sleep 30");
    OutputPipe out(std::move(process.stdout_pipe()));
    OutputLineReader reader(out);
    EXPECT_FALSE(reader.has_buffered_line());
    EXPECT_EQ(reader.next_line().value(), std::optional<std::string>("a\n"));
    EXPECT_TRUE(reader.has_buffered_line());
    EXPECT_EQ(reader.next_line().value(), std::optional<std::string>("b\n"));
    EXPECT_FALSE(reader.has_buffered_line());
}

TEST(OutputPipe, BothStreamsReadToTheirEndsOnTheirOwnThreads) {
    // Each stream holds more than a pipe's capacity, so the child needs both read at once.
    auto process = start_shell("head -c 300000 /dev/zero; head -c 200000 /dev/zero >&2; head -c 100000 /dev/zero");
    OutputPipe out(std::move(process.stdout_pipe()));
    OutputPipe err(std::move(process.stderr_pipe()));
    std::size_t out_bytes = 0;
    std::thread reading([&] { out_bytes = bytes_to_end(out); });
    const std::size_t err_bytes = bytes_to_end(err);
    reading.join();
    EXPECT_EQ(out_bytes, 400000u);
    EXPECT_EQ(err_bytes, 200000u);
}

TEST(OutputPipe, AReadBlockedOnAQuietChildEndsWithTheTree) {
    // The shell's own child holds the pipe too; ending the tree ends both.
    auto process = start_shell("printf 'ready\\n'; sleep 30; echo never");
    OutputPipe out(std::move(process.stdout_pipe()));
    OutputLineReader reader(out);
    ASSERT_EQ(reader.next_line().value(), std::optional<std::string>("ready\n"));
    std::optional<IoResult<std::optional<std::string>>> last;
    std::thread reading([&] { last = reader.next_line(); });
    EXPECT_TRUE(process.terminate_tree());
    reading.join();
    ASSERT_TRUE(last && *last);
    EXPECT_EQ(**last, std::nullopt);
}

}  // namespace
}  // namespace ombly::platform
