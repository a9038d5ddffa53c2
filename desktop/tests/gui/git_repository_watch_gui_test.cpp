// The running program's page watches a repository's Git metadata and hears its changes.
#include <gtest/gtest.h>

#include <fstream>

#include "build_paths.h"
#include "desk_process.h"
#include "json/reader.h"

namespace ombly::desktop::testing {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Runs after a line that defines DIR; answers '' until the start page is ready.
constexpr const char* kWatchProbe = R"JS(
const bridge = window.__OMBLY__;
if (!document.body || !document.body.dataset.ping) return '';
const settle = (name, args) => bridge.invoke(name, args).then((value) => ({ value }), (error) => ({ error }));
const changes = [];
await bridge.listen('git-metadata-changed', (e) => changes.push(e.payload));
const watched =
  await settle('watch_git_repository', { repoPath: DIR + '/repo/module', runtimeId: 'rt', watchId: 'w1' });
const identity = await settle('watch_git_repository', { repoPath: DIR + '/repo', runtimeId: '', watchId: 'w1' });
const missing = await settle('watch_git_repository', { repoPath: DIR + '/missing', runtimeId: 'rt', watchId: 'w2' });
await settle('write_file',
  { path: DIR + '/repo/.git/refs/heads/topic', contents: '0123456789012345678901234567890123456789\n' });
const deadline = Date.now() + 10000;
while (!changes.length && Date.now() < deadline) await new Promise((r) => setTimeout(r, 50));
const unwatched = await settle('unwatch_git_repository', { runtimeId: 'rt', watchId: 'w1' });
return JSON.stringify({ watched, identity, missing, changes, unwatched });
)JS";

TEST(GitRepositoryWatchGui, APageWatchingARepositoryHearsItsMetadataChange) {
    DeskHome home;
    const fs::path dir = fs::canonical(home.root) / "work";
    fs::create_directories(dir / "repo/module");
    ASSERT_EQ(run_command("git -C '" + (dir / "repo").string() + "' init -q 2>&1").first, 0);
    fs::create_directories(dir / "repo/.git/refs/heads");

    const fs::path probe = home.root / "probe.js";
    const fs::path result = home.root / "probe.out";
    std::ofstream(probe) << "const DIR = '" << dir.string() << "';\n" << kWatchProbe;
    const auto environment = home.environment(
        {{"OMBLY_DESK_TEST_PROBE", probe.string()}, {"OMBLY_DESK_TEST_PROBE_OUT", result.string()}});
    DeskProcess desk({OMBLY_DESK}, environment);
    auto answer = wait_for_file(result, 60s);
    ASSERT_TRUE(answer) << "the page never reported";
    auto parsed = json::parse(*answer);
    ASSERT_TRUE(parsed) << *answer;
    const json::Value& out = *parsed;
    auto at = [&](const char* pointer) { return out.at_pointer(pointer); };

    ASSERT_TRUE(at("/watched/value") && at("/watched/value")->is_null()) << *answer;
    ASSERT_TRUE(at("/identity/error")) << *answer;
    EXPECT_EQ(at("/identity/error")->as_string(), "Invalid watch identity");
    ASSERT_TRUE(at("/missing/error")) << *answer;
    EXPECT_EQ(at("/missing/error")->as_string(),
              R"({"code":"workspace_not_found","message":"Workspace does not exist"})");
    ASSERT_TRUE(at("/changes/0/repositoryRoots/0")) << *answer;
    EXPECT_EQ(at("/changes/0/repositoryRoots/0")->as_string(), (dir / "repo").string());
    EXPECT_FALSE(at("/changes/0/metadataLinkChanged")->as_bool());
    EXPECT_FALSE(at("/changes/0/indexOnly")->as_bool());
    EXPECT_TRUE(at("/unwatched/value") && at("/unwatched/value")->is_null()) << *answer;
}

}  // namespace
}  // namespace ombly::desktop::testing
