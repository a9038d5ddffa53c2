#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "diagnostics/core_events.h"
#include "json/reader.h"
#include "json/writer.h"
#include "lsp/message_helpers.h"
#include "remote/history_process_release.h"
#include "runtime/core.h"

namespace ombly {
namespace {

json::Value parsed(std::string_view text) {
    auto value = json::parse(text, json::ReadOptions{});
    EXPECT_TRUE(value.ok()) << text;
    return value ? *value : json::Value();
}

std::string compact(const json::Value& value) {
    auto written = json::write(value);
    return written ? *written : std::string("<unwritable>");
}

// Towards the host: file URLs under /local map under /remote.
std::optional<std::string> to_host(std::string_view uri) {
    constexpr std::string_view kLocal = "file:///local/";
    if (!uri.starts_with(kLocal)) return std::nullopt;
    return "file:///remote/" + std::string(uri.substr(kLocal.size()));
}

TEST(LspUriRewriting, MapsUriKeysAndChangeMapsButNotOpaqueValues) {
    json::Value body = parsed(R"({
        "textDocument":{"uri":"file:///local/a.java","version":1},
        "items":[{"targetUri":"file:///local/b.java"},{"uri":"untitled:x"},{"uri":7}],
        "edit":{"changes":{"file:///local/c.java":[{"newText":"x","uri":"file:///local/d.java"}],"http://h/e":[]}},
        "initializationOptions":{"uri":"file:///local/opts"},
        "settings":{"deep":{"uri":"file:///local/s"}},
        "list":{"changes":[{"uri":"file:///local/f.java"}]}})");
    lsp::rewrite_document_uris(body, to_host);
    EXPECT_EQ(compact(body),
              R"({"textDocument":{"uri":"file:///remote/a.java","version":1},)"
              R"("items":[{"targetUri":"file:///remote/b.java"},{"uri":"untitled:x"},{"uri":7}],)"
              R"("edit":{"changes":{"file:///remote/c.java":[{"newText":"x","uri":"file:///remote/d.java"}],"http://h/e":[]}},)"
              R"("initializationOptions":{"uri":"file:///local/opts"},"settings":{"deep":{"uri":"file:///local/s"}},)"
              R"("list":{"changes":[{"uri":"file:///remote/f.java"}]}})");
}

TEST(LspUriRewriting, ChangeKeysThatMeetKeepTheFirstPositionAndTheLaterValue) {
    json::Value body = parsed(R"({"changes":{"file:///local/a":[1],"x":[2],"file:///remote/a":[3]}})");
    lsp::rewrite_document_uris(body, to_host);
    EXPECT_EQ(compact(body), R"({"changes":{"file:///remote/a":[3],"x":[2]}})");
}

TEST(LspConfigurationItems, ReadScopeAndSectionPerItem) {
    EXPECT_TRUE(lsp::configuration_items(parsed(R"({})")).empty());
    EXPECT_TRUE(lsp::configuration_items(parsed(R"({"items":{}})")).empty());
    EXPECT_TRUE(lsp::configuration_items(parsed(R"([])")).empty());
    const auto items = lsp::configuration_items(parsed(R"({"items":[{"scopeUri":"file:///a","section":"java"},{},3,{"section":1}]})"));
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0], (lsp::ConfigurationItem{"file:///a", "java"}));
    EXPECT_EQ(items[1], lsp::ConfigurationItem{});
    EXPECT_EQ(items[2], lsp::ConfigurationItem{});
    EXPECT_EQ(items[3], lsp::ConfigurationItem{});
}

TEST(LspImplementationLenses, KeptByTitleOrByData) {
    const auto kept = lsp::implementation_code_lenses(parsed(R"([
        {"command":{"title":" 3 implementations "},"n":1},
        {"command":{"title":"1 implementation"},"n":2},
        {"command":{"title":"3 references"},"n":3},
        {"command":{"title":"anything"},"data":["a","b","implementations"],"n":4},
        {"data":["a","implementations"],"n":5},
        {"command":{"title":"+2 implementations"},"n":6},
        {"command":{"title":"2 implementations extra"},"n":7}])"));
    std::string numbers;
    for (const json::Value& lens : kept) numbers += compact(*lens.find("n"));
    EXPECT_EQ(numbers, "1246");
}

// A session whose kill request answers as the test says, recording what it was asked.
class FakeSession final : public remote::RemoteSession {
public:
    explicit FakeSession(std::optional<remote::RemoteRequestFailure> failure) : failure_(std::move(failure)) {}
    const std::string& id() const override { return id_; }
    void close() override {}
    void release_resource(std::string_view kind, std::uint64_t resource_id) override {
        std::lock_guard lock(mutex_);
        released_.emplace_back(std::string(kind), resource_id);
    }
    Result<json::Value, remote::RemoteRequestFailure> request(std::string_view method, json::Object params,
                                                              std::chrono::nanoseconds timeout) override {
        std::lock_guard lock(mutex_);
        method_ = method;
        params_ = compact(json::Value(std::move(params)));
        timeout_ = timeout;
        if (failure_) return fail(*failure_);
        return json::Value(json::Object{});
    }

    std::string id_ = "fake";
    std::optional<remote::RemoteRequestFailure> failure_;
    std::mutex mutex_;
    std::vector<std::pair<std::string, std::uint64_t>> released_;
    std::string method_;
    std::string params_;
    std::chrono::nanoseconds timeout_{0};
};

std::vector<diagnostics::core_events::CoreLogEvent> cleanup_events(Core& core) {
    std::vector<diagnostics::core_events::CoreLogEvent> found;
    for (auto& event : core.core_events().drain().events) {
        if (event.event == "vcs.history.cleanup_failed") found.push_back(std::move(event));
    }
    return found;
}

std::vector<diagnostics::core_events::CoreLogEvent> release_with(std::shared_ptr<FakeSession> session,
                                                                 std::uint64_t process_id) {
    Core core;
    auto events = std::make_shared<int>(1);
    std::weak_ptr<int> watch = events;
    remote::RemoteHistoryProcess process{events, session, process_id};
    events.reset();
    remote::release_remote_history_process(core.core_events(), process);
    EXPECT_TRUE(watch.expired()) << "the event receiver is dropped";
    return cleanup_events(core);
}

TEST(RemoteHistoryRelease, KillsTheProcessWithForceAndRecordsTheRelease) {
    auto session = std::make_shared<FakeSession>(std::nullopt);
    EXPECT_TRUE(release_with(session, 18446744073709551615ull).empty());
    EXPECT_EQ(session->released_, (std::vector<std::pair<std::string, std::uint64_t>>{{"process", 18446744073709551615ull}}));
    EXPECT_EQ(session->method_, "process.kill");
    EXPECT_EQ(session->params_, R"({"processId":18446744073709551615,"force":true})");
    EXPECT_EQ(session->timeout_, std::chrono::seconds(2));
}

TEST(RemoteHistoryRelease, AForgottenProcessIsNoFailure) {
    using Kind = remote::RemoteRequestFailure::Kind;
    auto session = std::make_shared<FakeSession>(remote::RemoteRequestFailure{Kind::RemoteError, "UNKNOWN_RESOURCE", "gone"});
    EXPECT_TRUE(release_with(session, 7).empty());
}

TEST(RemoteHistoryRelease, OtherFailuresBecomeOneDiagnosticsEvent) {
    using Kind = remote::RemoteRequestFailure::Kind;
    struct Case {
        remote::RemoteRequestFailure failure;
        std::string_view code;
    };
    const Case cases[] = {
        {{Kind::Timeout, "", "late"}, "timeout"},
        {{Kind::Closed, "", "closed"}, "closed"},
        {{Kind::RemoteError, "PERMISSION_DENIED", "no"}, "PERMISSION_DENIED"},
    };
    for (const Case& c : cases) {
        const auto events = release_with(std::make_shared<FakeSession>(c.failure), 9);
        ASSERT_EQ(events.size(), 1u) << c.code;
        EXPECT_EQ(compact(json::Value(events[0].fields)),
                  R"({"error":"Core recovery failed","error_code":")" + std::string(c.code) +
                      R"(","error_domain":"remote","stage":"remote-kill"})");
        EXPECT_FALSE(events[0].op.has_value());
    }
}

}  // namespace
}  // namespace ombly
