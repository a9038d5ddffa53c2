// Indexing reservations of windows, through the core with controlled indexing handlers.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

#include "host/core_request_bridge.h"
#include "json/reader.h"
#include "json/writer.h"
#include "runtime/command_call.h"
#include "shell/core_host.h"
#include "shell/window_core_release.h"

namespace ombly::desktop {
namespace {

namespace fs = std::filesystem;

std::mutex seen_lock;
std::vector<std::string> seen;  // "command payload"
std::atomic<std::uint64_t> next_revision{100};

void record(const char* command, const CommandCall& call) {
    std::lock_guard lock(seen_lock);
    seen.push_back(std::string(command) + " " + json::write(call.payload).value());
}

json::Value with_revision(std::uint64_t revision) {
    json::Object data;
    data.append_new("revision", revision);
    return json::Value(std::move(data));
}

CoreResult<json::Value> configure(CommandCall& call) {
    record("configure", call);
    return with_revision(next_revision.fetch_add(1));
}

CoreResult<json::Value> refresh(CommandCall& call) {
    record("refresh", call);
    return json::Value(json::Object{});
}

CoreResult<json::Value> release(CommandCall& call) {
    record("release", call);
    return json::Value(json::Object{});
}

CoreResult<json::Value> search(CommandCall& call) {
    record("search", call);
    return json::Value("hits");
}

class IndexingReservations : public ::testing::Test {
protected:
    void SetUp() override {
        host.core.replace_handler_for_testing(CoreCommand::WorkspaceConfigureIndexing, &configure);
        host.core.replace_handler_for_testing(CoreCommand::WorkspaceRefreshIndexing, &refresh);
        host.core.replace_handler_for_testing(CoreCommand::WorkspaceReleaseIndexing, &release);
        host.core.replace_handler_for_testing(CoreCommand::WorkspaceSearch, &search);
        std::lock_guard lock(seen_lock);
        seen.clear();
        dir_ = fs::temp_directory_path() / ("ombly-indexing-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_ / "project");
    }
    void TearDown() override {
        for (auto c : {CoreCommand::WorkspaceConfigureIndexing, CoreCommand::WorkspaceRefreshIndexing,
                       CoreCommand::WorkspaceReleaseIndexing, CoreCommand::WorkspaceSearch})
            host.core.replace_handler_for_testing(c, nullptr);
        fs::remove_all(dir_);
    }
    std::string request(const char* command, const std::string& root, const char* owner, const char* extra = "") {
        return std::string(R"({"id":"r1","command":")") + command + R"(","payload":{"root":)" +
               json::write(json::Value(root)).value() + R"(,"ownerId":")" + owner + "\"" + extra + "}}";
    }
    std::vector<std::string> calls() {
        std::lock_guard lock(seen_lock);
        return seen;
    }
    std::uint64_t revision_of(const std::string& reply) {
        return json::parse(reply).value().at_pointer("/data/revision")->as_uint();
    }
    fs::path dir_;
    CoreHost host;
};

const char* kCancelled = R"({"id":"r1","ok":false,"error":{"code":"cancelled","message":"Workspace window closed"}})";

TEST_F(IndexingReservations, CanonicalRootKeysMeetAcrossSpellingsAndKeepMissingTails) {
    const std::string real = fs::canonical(dir_ / "project").string();
    fs::create_directory_symlink(dir_ / "project", dir_ / "link");
    EXPECT_EQ(canonical_root_key((dir_ / "project" / "." ).string()), real);
    EXPECT_EQ(canonical_root_key((dir_ / "link").string()), real);
    EXPECT_EQ(canonical_root_key((dir_ / "link" / "new" / "deeper").string()), real + "/new/deeper");
    EXPECT_EQ(canonical_root_key("ombly-no-such-folder/x"), "ombly-no-such-folder/x");
}

// The missing tail is made of the path's components, so separators and "." that do not name
// anything neither stop the search for the existing ancestor nor stay in the key.
TEST_F(IndexingReservations, CanonicalRootKeysTakeTheTailByComponents) {
    const std::string real = fs::canonical(dir_ / "project").string();
    fs::create_directory_symlink(dir_ / "project", dir_ / "link");
    const std::string link = (dir_ / "link").string();
    struct Case {
        std::string root;
        std::string key;
    };
    const Case cases[] = {
        {link + "/", real},
        {link + "/new/", real + "/new"},
        {link + "/new//deeper/", real + "/new/deeper"},
        {link + "/new/./deeper/.", real + "/new/deeper"},
        {link + "//new", real + "/new"},
        // Nothing can exist below a name with a NUL in it; the folder before it still resolves.
        {link + std::string(1, '\0') + "/new", fs::canonical(dir_).string() + "/link" + std::string(1, '\0') + "/new"},
    };
    for (const Case& c : cases) EXPECT_EQ(canonical_root_key(c.root), c.key) << c.root;
}

// A link may lead to a folder whose name is not UTF-8; the key still travels in JSON, so the
// indexing requests of such a root reach the core (which answers for it) instead of failing
// to be written.
TEST_F(IndexingReservations, ARootResolvingToANameThatIsNotUtf8StillReachesTheCore) {
    const fs::path latin1 = dir_ / "caf\xe9";
    fs::create_directories(latin1);
    fs::create_directory_symlink(latin1, dir_ / "link");
    const std::string root = (dir_ / "link").string();
    const std::string key = canonical_root_key(root);
    EXPECT_EQ(key, fs::canonical(dir_).string() + "/caf\xef\xbf\xbd");

    const std::string configured = run_core_job(
        host, "workspace-9105", request("workspace.configureIndexing", root, "search"), [](const std::string&) {});
    ASSERT_EQ(calls().size(), 1u) << configured;
    EXPECT_NE(calls()[0].find(json::write(json::Value(key)).value()), std::string::npos) << calls()[0];
    EXPECT_EQ(json::parse(configured).value().find("ok")->as_bool(), true) << configured;
    run_core_job(host, "workspace-9105",
                 request("workspace.releaseIndexing", root, "search",
                         (",\"revision\":" + std::to_string(revision_of(configured))).c_str()),
                 [](const std::string&) {});
}

TEST_F(IndexingReservations, WindowsHoldSeparateReservationsOnOneRoot) {
    const std::string root = (dir_ / "project").string();
    const std::string key = canonical_root_key(root);
    std::vector<std::string> announced;
    auto announce = [&](const std::string& payload) { announced.push_back(payload); };
    const std::string first =
        run_core_job(host, "workspace-9101", request("workspace.configureIndexing", root, "search"), announce);
    const std::string second =
        run_core_job(host, "workspace-9102", request("workspace.configureIndexing", root, "search"), announce);
    ASSERT_EQ(calls().size(), 2u) << first;
    EXPECT_NE(calls()[0].find("\"ownerId\":\"workspace-9101/search\""), std::string::npos) << calls()[0];
    EXPECT_NE(calls()[1].find("\"ownerId\":\"workspace-9102/search\""), std::string::npos);
    EXPECT_NE(calls()[0].find(json::write(json::Value(key)).value()), std::string::npos);
    EXPECT_EQ(announced.size(), 2u);  // both revisions are new to their windows
    EXPECT_EQ(announced[0], json::write(json::Value(root)).value());
    ASSERT_TRUE(indexing_gate_for_root(host, key));

    // A refresh at a revision the window does not hold never reaches the core.
    const std::uint64_t held = revision_of(first);
    EXPECT_EQ(run_core_job(host, "workspace-9101",
                           request("workspace.refreshIndexing", root, "search", R"(,"revision":1)"), announce),
              kCancelled);
    EXPECT_EQ(calls().size(), 2u);
    const std::string refreshed = run_core_job(
        host, "workspace-9101",
        request("workspace.refreshIndexing", root, "search", (",\"revision\":" + std::to_string(held)).c_str()),
        announce);
    EXPECT_EQ(json::parse(refreshed).value().at_pointer("/data/revision")->as_uint(), held) << refreshed;
    EXPECT_EQ(json::parse(refreshed).value().find("id")->as_string(), "r1");
    EXPECT_EQ(announced.size(), 3u);

    // A release at another revision keeps the reservation; at the held one it goes.
    run_core_job(host, "workspace-9101", request("workspace.releaseIndexing", root, "search", R"(,"revision":1)"),
                 announce);
    EXPECT_EQ(note_indexing_revision(host, "workspace-9101", request("x", root, "search")), held);
    run_core_job(
        host, "workspace-9101",
        request("workspace.releaseIndexing", root, "search", (",\"revision\":" + std::to_string(held)).c_str()),
        announce);
    EXPECT_EQ(note_indexing_revision(host, "workspace-9101", request("x", root, "search")), std::nullopt);
    EXPECT_TRUE(indexing_gate_for_root(host, key));  // the other window still holds the root
}

TEST_F(IndexingReservations, ClosedWindowsAndMalformedRequests) {
    const std::string root = (dir_ / "project").string();
    {
        WindowIndexingRegistry& registry = host.indexing;
        std::lock_guard lock(registry.lock);
        registry.closed_windows.insert("workspace-9103");
    }
    auto ignore = [](const std::string&) {};
    EXPECT_EQ(run_core_job(host, "workspace-9103", request("workspace.configureIndexing", root, "a"), ignore),
              kCancelled);
    EXPECT_TRUE(calls().empty());

    const std::string no_owner = R"({"id":"r1","command":"workspace.configureIndexing","payload":{"root":"/x"}})";
    run_core_job(host, "workspace-9103", no_owner, ignore);
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0], R"(configure {"root":"/x"})");
}

TEST_F(IndexingReservations, SearchesPassThroughWithoutAGateAndBridgeOtherCommandsUnchanged) {
    const std::string root = (dir_ / "project" / "unreserved").string();
    const std::string reply = run_core_command(host, "workspace-9104", request("workspace.search", root, "a"));
    EXPECT_EQ(reply, R"({"id":"r1","ok":true,"data":"hits"})");
    EXPECT_NE(run_core_command(host, "workspace-9104", "not json").find("Invalid JSON request"), std::string::npos);
}

TEST(CoreRequestBridge, TaskFailureReplyKeepsItsKeyOrder) {
    EXPECT_EQ(task_failure_reply("panicked"),
              R"({"id":null,"ok":false,"error":{"code":"unknown","message":"The shared core operation could not complete","details":"panicked"}})");
}

}  // namespace
}  // namespace ombly::desktop

namespace ombly::desktop {
namespace {

// The real indexing commands of the core, through the window's reservations.
TEST(IndexingThroughTheCore, ConfigureRefreshAndReleaseAWindowsReservation) {
    CoreHost host;
    const auto root = std::filesystem::temp_directory_path() / ("ombly-core-indexing-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    { std::ofstream(root / "A.java") << "class A {}"; }
    const std::string root_json = json::write(json::Value(root.string())).value();
    std::vector<std::string> announced;
    auto announce = [&](const std::string& payload) { announced.push_back(payload); };
    const std::string configured = run_core_job(
        host, "workspace-9301",
        R"({"id":"c","command":"workspace.configureIndexing","payload":{"root":)" + root_json +
            R"(,"ownerId":"search","manualExcludedDirectories":[],"includedDirectories":[],"gitIgnoreEnabled":true}})",
        announce);
    auto reply = json::parse(configured);
    ASSERT_TRUE(reply && reply->find("ok")->as_bool()) << configured;
    const json::Value* revision = reply->at_pointer("/data/revision");
    ASSERT_TRUE(revision && revision->kind() == json::Kind::Uint) << configured;
    EXPECT_EQ(note_indexing_revision(host, "workspace-9301",
                                     R"({"payload":{"root":)" + root_json + R"(,"ownerId":"search"}})"),
              revision->as_uint());
    EXPECT_EQ(announced.size(), 1u);

    const std::string tail = R"(,"ownerId":"search","revision":)" + std::to_string(revision->as_uint()) + "}}";
    const std::string refreshed = run_core_job(
        host, "workspace-9301",
        R"({"id":"r","command":"workspace.refreshIndexing","payload":{"root":)" + root_json + tail, announce);
    EXPECT_NE(refreshed.find("\"ok\":true"), std::string::npos) << refreshed;
    EXPECT_EQ(announced.size(), 2u);
    const std::string released = run_core_job(
        host, "workspace-9301",
        R"({"id":"x","command":"workspace.releaseIndexing","payload":{"root":)" + root_json + tail, announce);
    EXPECT_NE(released.find("\"ok\":true"), std::string::npos) << released;
    EXPECT_EQ(note_indexing_revision(host, "workspace-9301",
                                     R"({"payload":{"root":)" + root_json + R"(,"ownerId":"search"}})"),
              std::nullopt);
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace ombly::desktop
