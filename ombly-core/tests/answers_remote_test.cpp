#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "json/reader.h"
#include "platform/encoding/base64.h"
#include "protocol/cancellation.h"
#include "remote/wire/host_events.h"
#include "remote/wire/remote_file_reader.h"
#include "remote/wire/resource_event_check.h"

namespace ombly::remote {
namespace {

using platform::encoding::encode_base64;

RemoteHostEvent event(std::string name, std::string_view params) { return {std::move(name), *json::parse(params)}; }

TEST(AnswersRemoteEvents, DecodeObjectsAndArrays) {
    auto exit = decode_process_exit_event(event("process.exit", R"({"processId":3})"));
    ASSERT_TRUE(exit.ok());
    EXPECT_EQ(*exit, (ProcessExitEvent{3, std::nullopt, std::nullopt}));
    auto nulls = decode_terminal_exit_event(event("terminal.exit", R"({"terminalId":3,"exitCode":null,"signal":9,"x":1})"));
    ASSERT_TRUE(nulls.ok());
    EXPECT_EQ(*nulls, (TerminalExitEvent{3, std::nullopt, 9}));
    auto output = decode_process_output_event(event("process.output", R"([7,"stdout",""])"));
    ASSERT_TRUE(output.ok());
    EXPECT_EQ(*output, (ProcessOutputEvent{7, OutputStream::Stdout, ""}));
    auto changed = decode_watch_changed_event(event("watch.changed", R"({"watchId":1,"changes":[],"overflow":true})"));
    ASSERT_TRUE(changed.ok());
    EXPECT_TRUE(changed->overflow);
    auto changes = decode_watch_changed_event(
        event("watch.changed", R"({"watchId":1,"changes":[{"path":"/r/a","kind":"deleted"},["/r/b",{"created":null}]],"overflow":false})"));
    ASSERT_TRUE(changes.ok());
    EXPECT_EQ(changes->changes,
              (std::vector<FileChange>{{"/r/a", FileChangeKind::Deleted}, {"/r/b", FileChangeKind::Created}}));
    auto error = decode_watch_error_event(event("watch.error", R"({"watchId":2,"code":"ROOT_REMOVED","message":"gone"})"));
    ASSERT_TRUE(error.ok());
    EXPECT_EQ(error->code, WatchErrorCode::RootRemoved);
    auto terminal = decode_terminal_output_event(event("terminal.output", R"({"terminalId":4,"data":"aGk="})"));
    ASSERT_TRUE(terminal.ok());
    EXPECT_EQ(terminal->data, "aGk=");
}

TEST(AnswersRemoteEvents, FailuresNameTheEvent) {
    struct Case {
        RemoteHostEvent event;
        std::string failure;
    };
    const Case cases[] = {
        {event("process.output", R"({"processId":1,"stream":"stdout"})"), "process.output: missing field `data`"},
        {event("process.output", R"([7,"stdout"])"),
         "process.output: invalid length 2, expected struct ProcessOutputEvent with 3 elements"},
        {event("process.output", R"([7,"stdout","",1])"), "process.output: invalid length 4, expected fewer elements in array"},
        {event("process.output", R"({"processId":1,"stream":"STDOUT","data":""})"),
         "process.output: unknown variant `STDOUT`, expected `stdout` or `stderr`"},
        {event("process.exit", R"([1])"), "process.exit: invalid length 1, expected struct ProcessExitEvent with 3 elements"},
        {event("process.exit", R"({"processId":1,"exitCode":4294967295})"),
         "process.exit: invalid value: integer `4294967295`, expected i32"},
        {event("watch.error", R"({"watchId":-1,"code":"LIMIT_REACHED","message":""})"),
         "watch.error: invalid value: integer `-1`, expected u64"},
        {event("watch.error", R"({"watchId":1.5,"code":"LIMIT_REACHED","message":""})"),
         "watch.error: invalid type: floating point `1.5`, expected u64"},
        {event("watch.changed", R"({"watchId":1,"changes":[["/a"]],"overflow":false})"),
         "watch.changed: invalid length 1, expected struct FileChange with 2 elements"},
        {event("terminal.output", R"("x")"), "terminal.output: invalid type: string \"x\", expected struct TerminalOutputEvent"},
    };
    for (const Case& c : cases) {
        Status<RemoteProtocolError> status = Ok{};
        if (c.event.name == "process.output") {
            auto r = decode_process_output_event(c.event);
            if (!r) status = fail(r.error());
        } else if (c.event.name == "process.exit") {
            auto r = decode_process_exit_event(c.event);
            if (!r) status = fail(r.error());
        } else if (c.event.name == "watch.error") {
            auto r = decode_watch_error_event(c.event);
            if (!r) status = fail(r.error());
        } else if (c.event.name == "watch.changed") {
            auto r = decode_watch_changed_event(c.event);
            if (!r) status = fail(r.error());
        } else {
            auto r = decode_terminal_output_event(c.event);
            if (!r) status = fail(r.error());
        }
        ASSERT_FALSE(status.ok()) << c.failure;
        EXPECT_EQ(status.error().message, c.failure);
    }
}

TEST(AnswersRemoteEvents, ResourceCheckMatchesIdentityThenContent) {
    const ResourceIdentity process{"process", 7};
    EXPECT_TRUE(check_resource_event(process, event("process.output", R"({"processId":7,"stream":"stderr","data":"AA=="})")).ok());
    EXPECT_TRUE(check_resource_event(process, event("process.exit", R"({"processId":7,"exitCode":0})")).ok());
    EXPECT_EQ(check_resource_event(process, event("process.exit", R"({"processId":8})")).error().message,
              "Host resource identity changed");
    EXPECT_EQ(check_resource_event(process, event("terminal.exit", R"({"terminalId":7})")).error().message,
              "Host resource identity changed");
    EXPECT_EQ(check_resource_event(process, event("process.started", R"({"processId":7})")).error().message,
              "Invalid host resource event");
    EXPECT_EQ(check_resource_event(process, event("process.output", R"({"processId":7,"stream":"stderr","data":"AA"})")).error().message,
              "Invalid host resource event");
    const std::string big = encode_base64(std::string(kMaxResourceOutputBytes + 1, 'x'));
    json::Object params;
    params.append_new("terminalId", json::Value(2));
    params.append_new("data", json::Value(big));
    EXPECT_EQ(check_resource_event({"terminal", 2}, {"terminal.output", json::Value(std::move(params))}).error().message,
              "Invalid host resource event");
    EXPECT_TRUE(check_resource_event({"watch", 1}, event("watch.changed", R"({"watchId":1,"changes":[],"overflow":false})")).ok());
}

// Answers each request with the next scripted reply and records what was asked.
class FakeChannel : public RemoteRequestChannel {
public:
    using Reply = Result<json::Value, ChannelFailure>;
    std::deque<Reply> replies;
    std::vector<json::Value> requests;
    std::function<void()> while_waiting;

    Result<json::Value, ChannelFailure> request_cancellable(std::string_view method, json::Object params,
                                                                  std::chrono::seconds timeout) override {
        EXPECT_EQ(method, "fs.readFile");
        EXPECT_EQ(timeout, std::chrono::seconds(30));
        requests.emplace_back(std::move(params));
        if (while_waiting) while_waiting();
        if (replies.empty()) return fail(ChannelFailure{ChannelFailure::Kind::Transport, "", "closed"});
        Reply reply = std::move(replies.front());
        replies.pop_front();
        return reply;
    }
};

json::Value chunk(std::string_view bytes, bool eof, std::uint64_t size, std::optional<std::int64_t> modified = 5) {
    json::Object metadata;
    metadata.append_new("kind", json::Value("file"));
    metadata.append_new("size", json::Value(size));
    if (modified) metadata.append_new("modifiedMs", json::Value(*modified));
    metadata.append_new("mode", json::Value(420));
    metadata.append_new("readonly", json::Value(false));
    json::Object reply;
    reply.append_new("data", json::Value(encode_base64(bytes)));
    reply.append_new("eof", json::Value(eof));
    reply.append_new("metadata", json::Value(std::move(metadata)));
    return json::Value(std::move(reply));
}

struct ReaderFixture {
    std::shared_ptr<FakeChannel> channel = std::make_shared<FakeChannel>();
    RemoteFileReader reader{channel, "/home/u/p/a.txt"};
    cancellation::OperationContext operation;  // the reading request's; none by default
    std::vector<char> buffer = std::vector<char>(8);
};

TEST(AnswersRemoteReader, ReadsChunksUntilTheEnd) {
    ReaderFixture f;
    f.channel->replies.push_back(chunk("hello, w", false, 12));
    f.channel->replies.push_back(chunk("orld", true, 12));
    auto first = f.reader.read(f.operation, f.buffer);
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(std::string(f.buffer.data(), *first), "hello, w");
    auto second = f.reader.read(f.operation, f.buffer);
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(std::string(f.buffer.data(), *second), "orld");
    EXPECT_EQ(*f.reader.read(f.operation, f.buffer), 0u);
    ASSERT_EQ(f.channel->requests.size(), 2u);
    EXPECT_EQ(f.channel->requests[1], *json::parse(R"({"path":"/home/u/p/a.txt","offset":8,"length":8})"));
}

TEST(AnswersRemoteReader, EmptyBufferAndEmptyFileSendLittle) {
    ReaderFixture f;
    EXPECT_EQ(*f.reader.read(f.operation, std::span<char>()), 0u);
    EXPECT_TRUE(f.channel->requests.empty());
    f.channel->replies.push_back(chunk("", true, 0, std::nullopt));
    EXPECT_EQ(*f.reader.read(f.operation, f.buffer), 0u);
    EXPECT_EQ(*f.reader.read(f.operation, f.buffer), 0u);
    EXPECT_EQ(f.channel->requests.size(), 1u);
}

TEST(AnswersRemoteReader, AsksForAtMostOneMebibyte) {
    ReaderFixture f;
    std::vector<char> large(kMaxRemoteReadChunk + 10);
    const std::string content(kMaxRemoteReadChunk, 'z');
    f.channel->replies.push_back(chunk(content, true, kMaxRemoteReadChunk));
    EXPECT_EQ(*f.reader.read(f.operation, large), kMaxRemoteReadChunk);
    EXPECT_EQ(*f.channel->requests[0].find("length"), json::Value(kMaxRemoteReadChunk));
    EXPECT_EQ(*f.reader.read(f.operation, large), 0u);
    EXPECT_EQ(f.channel->requests.size(), 1u);
}

TEST(AnswersRemoteReader, RejectsChunksThatDisagreeWithTheFile) {
    struct Case {
        json::Value reply;
        const char* message;
        IoCategory category;
    };
    const Case cases[] = {
        {chunk("", false, 10), "Invalid remote read size", IoCategory::InvalidData},
        {chunk("abc", true, 10), "Invalid remote read size", IoCategory::InvalidData},
        {chunk("abc", false, 3), "Invalid remote read size", IoCategory::InvalidData},
        {chunk("123456789", false, 100), "Invalid remote read size", IoCategory::InvalidData},
        {chunk("abc", false, 2), "Invalid remote read size", IoCategory::InvalidData},
        {*json::parse(R"({"data":"aGk","eof":true,"metadata":{"kind":"file","size":2,"mode":0,"readonly":false}})"),
         "Invalid Base64 length", IoCategory::Other},
        {*json::parse(R"({"data":"","eof":true})"), "missing field `metadata`", IoCategory::Other},
        {*json::parse(R"(["",true])"), "invalid length 2, expected struct ReadFileResult with 3 elements", IoCategory::Other},
    };
    for (const Case& c : cases) {
        ReaderFixture f;
        f.channel->replies.push_back(c.reply);
        auto read = f.reader.read(f.operation, f.buffer);
        ASSERT_FALSE(read.ok()) << c.message;
        EXPECT_EQ(read.error().message, c.message);
        EXPECT_EQ(read.error().category, c.category) << c.message;
        EXPECT_EQ(f.reader.offset(), 0u);
    }
}

// The metadata record keeps the host protocol's field order: `readonly` before `mode`, in the
// object form's checks and in the positional form.
TEST(AnswersRemoteReader, ReadsMetadataInTheProtocolsFieldOrder) {
    ReaderFixture missing;
    missing.channel->replies.push_back(*json::parse(R"({"data":"","eof":true,"metadata":{"kind":"file","size":0}})"));
    auto read = missing.reader.read(missing.operation, missing.buffer);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().message, "missing field `readonly`");
    EXPECT_EQ(read.error().category, IoCategory::Other);

    ReaderFixture positional;
    positional.channel->replies.push_back(*json::parse(R"({"data":"aGk=","eof":true,"metadata":["file",2,null,true,420,null,null,null]})"));
    auto bytes = positional.reader.read(positional.operation, positional.buffer);
    ASSERT_TRUE(bytes.ok()) << bytes.error().message;
    EXPECT_EQ(std::string(positional.buffer.data(), *bytes), "hi");
}

TEST(AnswersRemoteReader, NoticesAFileThatChangesBetweenChunks) {
    struct Case {
        json::Value second;
    };
    const Case cases[] = {{chunk("ijkl", false, 13)}, {chunk("ijkl", false, 12, std::nullopt)}, {chunk("ijkl", false, 12, 6)}};
    for (const Case& c : cases) {
        ReaderFixture f;
        f.channel->replies.push_back(chunk("abcdefgh", false, 12));
        f.channel->replies.push_back(c.second);
        ASSERT_TRUE(f.reader.read(f.operation, f.buffer).ok());
        auto read = f.reader.read(f.operation, f.buffer);
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error().message, "Remote file changed while being read");
        EXPECT_EQ(read.error().category, IoCategory::WouldBlock);
        EXPECT_EQ(f.reader.offset(), 8u);
    }
    // A change detected first even when the size would be invalid too.
    ReaderFixture f;
    f.channel->replies.push_back(chunk("abcdefgh", false, 12));
    f.channel->replies.push_back(chunk("", false, 99));
    ASSERT_TRUE(f.reader.read(f.operation, f.buffer).ok());
    EXPECT_EQ(f.reader.read(f.operation, f.buffer).error().message, "Remote file changed while being read");
}

TEST(AnswersRemoteReader, MapsRequestFailures) {
    using Kind = ChannelFailure::Kind;
    struct Case {
        ChannelFailure failure;
        IoCategory category;
    };
    const Case cases[] = {
        {{Kind::RemoteError, "NOT_FOUND", "missing"}, IoCategory::NotFound},
        {{Kind::RemoteError, "PERMISSION_DENIED", "denied"}, IoCategory::PermissionDenied},
        {{Kind::RemoteError, "ALREADY_EXISTS", "exists"}, IoCategory::AlreadyExists},
        {{Kind::RemoteError, "NOT_A_DIRECTORY", "nd"}, IoCategory::NotADirectory},
        {{Kind::RemoteError, "CONFLICT", "c"}, IoCategory::WouldBlock},
        {{Kind::RemoteError, "IS_A_DIRECTORY", "d"}, IoCategory::Other},
        {{Kind::TimedOut, "", "Remote request timed out"}, IoCategory::TimedOut},
        {{Kind::Transport, "", "Connection closed"}, IoCategory::ConnectionAborted},
    };
    for (const Case& c : cases) {
        ReaderFixture f;
        f.channel->replies.push_back(fail(c.failure));
        auto read = f.reader.read(f.operation, f.buffer);
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error().category, c.category) << c.failure.message;
        EXPECT_EQ(read.error().message, c.failure.message);
    }
}

TEST(AnswersRemoteReader, CancellationEndsTheReadWithoutDeliveringTheChunk) {
    ReaderFixture f;
    cancellation::OperationRegistry registry;
    auto guard = registry.register_operation(std::nullopt, std::nullopt);
    f.operation = guard.context();
    f.channel->replies.push_back(chunk("abcdefgh", false, 12));
    f.channel->while_waiting = [&] { guard.flag()->store(true); };
    auto read = f.reader.read(f.operation, f.buffer);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().category, IoCategory::Interrupted);
    ASSERT_TRUE(read.error().cause.has_value());
    EXPECT_EQ(read.error().cause->code, CoreErrorCode::Cancelled);
    EXPECT_EQ(f.reader.offset(), 0u);
    // The next call meets the cancellation before it sends anything.
    f.channel->while_waiting = nullptr;
    auto again = f.reader.read(f.operation, f.buffer);
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error().category, IoCategory::Other);
    EXPECT_EQ(again.error().message, "Operation was cancelled");
    EXPECT_EQ(f.channel->requests.size(), 1u);
}

}  // namespace
}  // namespace ombly::remote
