// The core bridge and the host services called from the running program's own page.
#include <gtest/gtest.h>

#include <fstream>

#include "build_paths.h"
#include "desk_process.h"
#include "json/reader.h"

namespace ombly::desktop::testing {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr const char* kHostProbe = R"JS(
const bridge = window.__OMBLY__;
if (!document.body || !document.body.dataset.ping) return '';
const out = {};
const attempt = async (key, name, args) => {
  try { out[key] = { value: await bridge.invoke(name, args) }; } catch (error) { out[key] = { error }; }
};
const channels = (git, agent) => ({
  gitEvents: new bridge.Channel((m) => git.push(m)), agentEvents: new bridge.Channel((m) => agent.push(m)) });
await attempt('unknownCore', 'core_execute', { request: JSON.stringify({ id: 'e1', command: 'no.such', payload: {} }) });
await attempt('notJson', 'core_execute', { request: 'nope' });
const gitEvents = [], agentEvents = [];
await attempt('status', 'platform_invoke',
  { command: 'git_status', args: { repoPath: DIR + '/repo', operationId: 'op-1' }, ...channels(gitEvents, agentEvents) });
out.gitEvents = gitEvents;
out.agentEvents = agentEvents.length;
await attempt('refused', 'platform_invoke', { command: 'git_merge', args: {}, ...channels([], []) });
await attempt('stale', 'platform_invoke',
  { command: 'git.prepareCommitSelection', args: { operationId: 'sel-1' }, ...channels([], []) });
await attempt('reserve', 'core_reserve_commit_selection', { operationId: 'sel-2' });
await attempt('reserveAgain', 'core_reserve_commit_selection', { operationId: 'sel-2' });
await attempt('cancel', 'core_cancel', { operationId: 'sel-2' });
await attempt('release', 'core_release_commit_selection', { operationId: 'sel-2' });
await attempt('cancelReleased', 'core_cancel', { operationId: 'sel-2' });
await attempt('patch', 'write_patch_file', { path: DIR + '/mvnw', contents: '#!/bin/sh\nnew\n' });
await attempt('bounded', 'read_local_file_bounded', { path: DIR + '/mvnw', maxBytes: 2 });
await attempt('whole', 'read_local_file', { path: DIR + '/mvnw' });
await attempt('text', 'read_file_custom', { path: DIR + '/mvnw' });
await attempt('folder', 'read_local_file', { path: DIR });
await attempt('written', 'write_file', { path: DIR + '/notes.txt', contents: 'hi' });
await attempt('renamed', 'rename_file', { sourcePath: DIR + '/notes.txt', targetPath: DIR + '/renamed.txt' });
await attempt('link', 'get_symlink_info', { path: DIR + '/link' });
const clipboardEvents = [];
await bridge.listen('file-clipboard-changed', (e) => clipboardEvents.push(e.payload));
await attempt('clipEmpty', 'clipboard_set', { entries: [], operation: 'copy' });
await attempt('clipSet', 'clipboard_set', { entries: [[DIR + '/mvnw', false]], operation: 'copy' });
await attempt('clipGet', 'clipboard_get', {});
await attempt('paste', 'clipboard_paste', { targetDirectory: DIR });
await attempt('clipCleared', 'clipboard_clear', {});
await attempt('clipAfter', 'clipboard_get', {});
out.clipboardEvents = clipboardEvents.length;
await attempt('wslBad', 'wsl_automount_root', { distro: 'a/b' });
await attempt('wsl', 'wsl_automount_root', { distro: 'Ubuntu' });
await attempt('date', 'format_system_date_time', { timestamp: 0 });
await attempt('memory', 'get_application_memory_usage', {});
await attempt('mono', 'get_monospace_fonts', {});
await attempt('font', 'validate_font', { fontFamily: '  ' });
await attempt('paths', 'ide_host_paths', {});
await attempt('secret', 'get_secure_secret', { key: '  ' });
return JSON.stringify(out);
)JS";

TEST(HostServicesGui, ThePageReachesTheCoreBridgeAndTheHostServices) {
    DeskHome home;
    const fs::path dir = home.root / "work";
    fs::create_directories(dir / "repo");
    ASSERT_EQ(run_command("git -C '" + (dir / "repo").string() + "' init -q 2>&1").first, 0);
    { std::ofstream(dir / "mvnw") << "#!/bin/sh\nold\n"; }
    fs::permissions(dir / "mvnw", fs::perms(0755));
    fs::create_directory_symlink(dir / "repo", dir / "link");

    std::string script = kHostProbe;
    for (auto at = script.find("DIR"); at != std::string::npos; at = script.find("DIR"))
        script.replace(at, 3, "'" + dir.string() + "'");
    const fs::path probe = home.root / "probe.js";
    const fs::path result = home.root / "probe.out";
    { std::ofstream(probe) << script; }
    DeskProcess desk({OMBLY_DESK}, home.environment({{"OMBLY_DESK_TEST_PROBE", probe.string()},
                                                     {"OMBLY_DESK_TEST_PROBE_OUT", result.string()},
                                                     {"TZ", "UTC"}, {"LANG", "en_US.UTF-8"}}));
    auto answer = wait_for_file(result, 60s);
    ASSERT_TRUE(answer) << "the page never reported";
    auto parsed = json::parse(*answer);
    ASSERT_TRUE(parsed) << *answer;
    const json::Value& out = *parsed;
    auto text = [&](const char* pointer) -> std::string {
        const json::Value* value = out.at_pointer(pointer);
        return value && value->is_string() ? value->as_string() : "<missing " + std::string(pointer) + ">";
    };

    // core_execute answers envelopes as text, also for what the core refuses.
    auto unknown = json::parse(text("/unknownCore/value"));
    ASSERT_TRUE(unknown) << *answer;
    EXPECT_FALSE(unknown->find("ok")->as_bool());
    EXPECT_NE(text("/notJson/value").find("Invalid JSON request"), std::string::npos) << *answer;

    // platform_invoke: Git status of a real repository, with its events on the channel.
    EXPECT_TRUE(out.at_pointer("/status/value")) << *answer;
    const json::Value* events = out.at_pointer("/gitEvents");
    ASSERT_TRUE(events && events->is_array()) << *answer;
    ASSERT_FALSE(events->as_array().empty()) << *answer;
    EXPECT_EQ(text("/gitEvents/0/type"), "requestStarted") << *answer;
    EXPECT_EQ(text("/gitEvents/0/operationId"), "op-1");
    EXPECT_EQ(out.at_pointer("/agentEvents")->as_uint(), 0u);
    EXPECT_EQ(text("/refused/error"), "Windows platform command requires branchName");
    EXPECT_EQ(text("/stale/error"), "GIT_COMMIT_SELECTION_STALE");
    EXPECT_TRUE(out.at_pointer("/reserve/value")->as_bool()) << *answer;
    EXPECT_FALSE(out.at_pointer("/reserveAgain/value")->as_bool());
    EXPECT_TRUE(out.at_pointer("/cancel/value")->as_bool());
    EXPECT_FALSE(out.at_pointer("/cancelReleased/value")->as_bool());

    // Local files: the patch keeps the executable bit.
    EXPECT_EQ(std::filesystem::status(dir / "mvnw").permissions(),
              std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                  std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                  std::filesystem::perms::others_exec);
    EXPECT_EQ(text("/text/value"), "#!/bin/sh\nnew\n") << *answer;
    EXPECT_TRUE(out.at_pointer("/bounded/value/truncated")->as_bool()) << *answer;
    EXPECT_EQ(out.at_pointer("/whole/value")->as_array().size(), 14u);
    EXPECT_EQ(text("/folder/error"), "Is a directory (os error 21)");
    EXPECT_TRUE(fs::exists(dir / "renamed.txt"));
    EXPECT_TRUE(out.at_pointer("/link/value/is_symlink")->as_bool()) << *answer;

    // The file clipboard.
    EXPECT_EQ(text("/clipEmpty/error"), "File clipboard requires at least one entry");
    EXPECT_EQ(text("/clipGet/value/operation"), "copy") << *answer;
    EXPECT_EQ(text("/paste/value/0/destination_path"), (dir / "mvnw copy").string()) << *answer;
    EXPECT_TRUE(out.at_pointer("/clipAfter/value")->is_null());
    EXPECT_EQ(out.at_pointer("/clipboardEvents")->as_uint(), 1u) << *answer;

    // System services.
    EXPECT_TRUE(out.at_pointer("/wslBad/value")->is_null());
    EXPECT_EQ(text("/wsl/value"), "/mnt");
    EXPECT_EQ(text("/date/value/date"), "1/1/70") << *answer;
    // The webview's helper processes count towards the total.
    EXPECT_GT(out.at_pointer("/memory/value/totalBytes")->as_uint(), out.at_pointer("/memory/value/omblyBytes")->as_uint())
        << *answer;
    EXPECT_TRUE(out.at_pointer("/mono/value")->is_array()) << *answer;
    EXPECT_FALSE(out.at_pointer("/font/value")->as_bool());
    EXPECT_NE(text("/paths/value/helperPath").find("helpers/ombly-mcp"), std::string::npos) << *answer;
    EXPECT_EQ(text("/secret/error"), "Secure storage key cannot be empty");
}

}  // namespace
}  // namespace ombly::desktop::testing
