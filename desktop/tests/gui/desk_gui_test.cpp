// The running program under Xvfb: the start page and its bridge, the askpass role, the
// single instance and the teardown when the window closes.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "build_paths.h"
#include "desk_process.h"
#include "json/reader.h"
#include "json/writer.h"
#include "loopback_endpoint.h"

namespace ombly::desktop::testing {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

void write_file(const fs::path& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
}

// Waits until the X window titled "Ombly" exists.
bool wait_for_window() {
    return run_command("timeout 30 xdotool search --sync --name '^Ombly$' 2>/dev/null").first == 0;
}

// Takes screenshots until one shows rendered text (many distinct colours from anti-aliasing);
// the X server gets the page's pixels some frames after the page has run.
bool screenshot_shows_page(const std::string& file) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
        if (run_command("import -window root '" + file + "'").first != 0) return false;
        auto [status, colours] = run_command("identify -format %k '" + file + "'");
        if (status == 0 && std::atoi(colours.c_str()) > 20) return true;
        std::this_thread::sleep_for(250ms);
    }
    return false;
}

constexpr const char* kBridgeProbe = R"JS(
const bridge = window.__OMBLY__;
const ping = document.body && document.body.dataset.ping;
if (!ping) return '';
const out = { ping };
const attempt = async (key, name, args) => {
  try { out[key] = { value: await bridge.invoke(name, args) }; } catch (error) { out[key] = { error }; }
};
await attempt('os', 'plugin:os|platform', {});
await attempt('unknown', 'no_such_command', {});
await attempt('missing', 'move_file', { sourcePath: '/nowhere' });
await attempt('theme', 'get_system_theme', {});
await attempt('unbuilt', 'run_list_owned_processes', {});
await attempt('title', 'plugin:window|title', {});
await attempt('foreign', 'run_list_owned_processes', { windowLabel: 'workspace-9' });
await attempt('extension', 'get_extension_path', { extensionId: 'x' });
out.event = await new Promise(async (resolve) => {
  setTimeout(() => resolve('no event'), 5000);
  await bridge.listen('probe-event', (e) => resolve(e.payload));
  await bridge.invoke('plugin:event|emit', { event: 'probe-event', payload: { n: 1 } });
});
await attempt('claim', 'claim_project_window', { path: PROJECT, workspaceId: 'w1', activate: true });
await attempt('titled', 'update_window_title_context',
  { context: { projects: [{ workspaceId: 'w1', displayName: 'shop', path: PROJECT }], activeWorkspaceId: 'w1', fileName: 'A.java' } });
await attempt('title2', 'plugin:window|title', {});
await attempt('untitled', 'update_window_title_context', { context: { projects: [] } });
await attempt('appearance', 'set_native_window_appearance', { themeType: 'dark', backgroundColor: '  #1A2B3C ' });
await attempt('badTheme', 'set_native_window_appearance', { themeType: 'Dark' });
await attempt('menu', 'plugin:menu|new', { items: [{ id: 'copy', text: 'Copy' }, { id: 'paste', text: 'Paste', enabled: false }] });
await attempt('menuItems', 'plugin:menu|items', { rid: out.menu.value });
await attempt('write', 'plugin:fs|write_text_file', { path: PROJECT + '/notes.txt', data: 'hello' });
await attempt('read', 'plugin:fs|read_text_file', { path: PROJECT + '/notes.txt' });
await attempt('listing', 'plugin:fs|read_dir', { path: PROJECT });
await attempt('relative', 'plugin:fs|read_text_file', { path: 'notes.txt' });
await attempt('docSave', 'save_document_file', { path: PROJECT + '/A.java', content: 'class A {}' });
await attempt('docDetails', 'read_document_file_details', { path: PROJECT + '/A.java', encoding: ' Utf8 ' });
await attempt('docChange', 'read_document_file_change',
  { path: PROJECT + '/A.java', knownIdentity: out.docSave.value && out.docSave.value.identity });
await attempt('docFolder', 'read_document_file', { path: PROJECT });
return JSON.stringify(out);
)JS";

class DeskGuiTest : public ::testing::Test {
protected:
    DeskHome home;
    fs::path app_config() const { return home.config / "app.ombly.windows"; }
};

TEST_F(DeskGuiTest, MainWindowShowsTheStartPageAndAnswersThroughTheBridgeThenTearsDownOnClose) {
    const fs::path probe = home.root / "probe.js";
    const fs::path result = home.root / "probe.out";
    const fs::path project = home.root / "shop";
    fs::create_directories(project);
    std::string script = kBridgeProbe;
    for (auto at = script.find("PROJECT"); at != std::string::npos; at = script.find("PROJECT"))
        script.replace(at, 7, "'" + project.string() + "'");
    write_file(probe, script);
    DeskProcess desk({OMBLY_DESK},
                     home.environment({{"OMBLY_DESK_TEST_PROBE", probe.string()},
                                       {"OMBLY_DESK_TEST_PROBE_OUT", result.string()},
                                       {"OMBLY_GIT_ASKPASS_TOKEN", "leaked-token"}}));
    auto answer = wait_for_file(result, 60s);
    ASSERT_TRUE(answer) << "the page never reported the core's answer";
    auto parsed = json::parse(*answer);
    ASSERT_TRUE(parsed) << *answer;
    const json::Value& out = *parsed;
    EXPECT_EQ(out.find("ping")->as_string(), "ok 0.1.0 1");
    EXPECT_EQ(out.at_pointer("/os/error")->as_string(), "Command plugin:os|platform not allowed by ACL");
    EXPECT_EQ(out.at_pointer("/unknown/error")->as_string(), "Command no_such_command not found");
    EXPECT_EQ(out.at_pointer("/missing/error")->as_string(),
              "invalid args `targetPath` for command `move_file`: command move_file missing required key targetPath");
    EXPECT_TRUE(out.at_pointer("/theme/value")) << *answer;
    const json::Value* unbuilt = out.at_pointer("/unbuilt/error");
    ASSERT_TRUE(unbuilt && unbuilt->is_string()) << *answer;
    auto unbuilt_error = json::parse(unbuilt->as_string());
    ASSERT_TRUE(unbuilt_error);
    EXPECT_EQ(unbuilt_error->find("code")->as_string(), "app.notAvailable");
    EXPECT_EQ(out.at_pointer("/title/value")->as_string(), "Ombly");
    EXPECT_NE(out.at_pointer("/foreign/error")->as_string().find("calling window"), std::string::npos);
    auto extension_error = json::parse(out.at_pointer("/extension/error")->as_string());
    ASSERT_TRUE(extension_error);
    EXPECT_EQ(extension_error->find("code")->as_string(), "extensionStore.notAvailable");
    EXPECT_EQ(out.at_pointer("/event/n")->as_uint(), 1u) << *answer;
    EXPECT_EQ(out.at_pointer("/claim/value/label")->as_string(), "main") << *answer;
    EXPECT_EQ(out.at_pointer("/claim/value/workspaceId")->as_string(), "w1");
    EXPECT_TRUE(out.at_pointer("/titled/value")) << *answer;
    EXPECT_EQ(out.at_pointer("/title2/value")->as_string(), "shop \u2013 A.java \u2013 Ombly");
    EXPECT_TRUE(out.at_pointer("/untitled/value")) << *answer;
    EXPECT_TRUE(out.at_pointer("/appearance/value")) << *answer;
    EXPECT_EQ(out.at_pointer("/badTheme/error")->as_string(), "Window theme must be system, light or dark");
    const json::Value* items = out.at_pointer("/menuItems/value");
    ASSERT_TRUE(items && items->is_array()) << *answer;
    EXPECT_EQ(items->as_array().size(), 2u);
    EXPECT_FALSE(out.at_pointer("/menuItems/value/1/enabled")->as_bool());
    EXPECT_EQ(out.at_pointer("/read/value")->as_string(), "hello") << *answer;
    EXPECT_EQ(out.at_pointer("/listing/value/0/name")->as_string(), "notes.txt") << *answer;
    EXPECT_EQ(out.at_pointer("/relative/error")->as_string(), "forbidden path: notes.txt");
    // Documents: a new file is saved, read back by identity, and a folder is refused.
    ASSERT_TRUE(out.at_pointer("/docSave/value/status") && out.at_pointer("/docDetails/value/content") &&
                out.at_pointer("/docChange/value") && out.at_pointer("/docFolder/error/details"))
        << *answer;
    EXPECT_EQ(out.at_pointer("/docSave/value/status")->as_string(), "saved");
    EXPECT_EQ(out.at_pointer("/docDetails/value/content")->as_string(), "class A {}");
    EXPECT_EQ(out.at_pointer("/docDetails/value/encoding")->as_string(), "UTF-8");
    EXPECT_EQ(out.at_pointer("/docDetails/value/identity")->as_string(),
              out.at_pointer("/docSave/value/identity")->as_string());
    EXPECT_EQ(json::write(*out.at_pointer("/docChange/value")).value(), R"({"status":"unchanged"})");
    EXPECT_EQ(out.at_pointer("/docFolder/error/code")->as_string(), "DOCUMENT_UNSUPPORTED");
    EXPECT_EQ(out.at_pointer("/docFolder/error/details")->as_string(),
              "Document must be a regular file, not a symbolic link");
    std::ifstream background(home.data / "app.ombly.windows/window-background.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(background), {}), R"({"background":"#1a2b3c"})");

    // The webview's processes are children of the IDE; none inherits the askpass token.
    const auto children = descendant_environments(desk.pid());
    EXPECT_FALSE(children.empty());
    for (const auto& variables : children)
        for (const std::string& variable : variables) EXPECT_EQ(variable.find("OMBLY_GIT_ASKPASS_"), std::string::npos);

    ASSERT_TRUE(wait_for_window());
    fs::create_directories(OMBLY_TEST_SHOTS);
    const std::string shot = std::string(OMBLY_TEST_SHOTS) + "/main-window.png";
    EXPECT_TRUE(screenshot_shows_page(shot)) << "the screenshot " << shot << " shows no rendered page";

    // Closing the window like a window manager does ends the program through its teardown.
    ASSERT_TRUE(request_window_close("Ombly"));
    EXPECT_EQ(desk.wait(30s), 0);
    EXPECT_TRUE(fs::exists(app_config() / ".window-state.json"));
    EXPECT_FALSE(fs::exists(home.runtime / "app.ombly.windows.sock"));
}

TEST_F(DeskGuiTest, ASecondStartHandsItsArgumentsToTheRunningInstanceAndExits) {
    const fs::path probe = home.root / "probe.js";
    const fs::path result = home.root / "probe.out";
    write_file(probe, R"JS(
window.__taken = (window.__taken || []).concat(await window.__OMBLY__.invoke('take_pending_cli_open_requests'));
return window.__taken.length ? JSON.stringify(window.__taken) : '';
)JS");
    const fs::path work = home.root / "work";
    fs::create_directories(work / "project");
    DeskProcess first({OMBLY_DESK}, home.environment({{"OMBLY_DESK_TEST_PROBE", probe.string()},
                                                      {"OMBLY_DESK_TEST_PROBE_OUT", result.string()}}));
    ASSERT_TRUE(wait_for_window());
    ASSERT_TRUE(wait_for_file(home.runtime / "app.ombly.windows.sock", 10s));

    // The option is the running instance's to ignore: an option of the program, never an open request.
    DeskProcess second({OMBLY_DESK, "--exit-after=600000", "project", "https://example.com/x"}, home.environment(), work);
    EXPECT_EQ(second.wait(20s), 0);

    auto answer = wait_for_file(result, 20s);
    ASSERT_TRUE(answer);
    auto taken = json::parse(*answer);
    ASSERT_TRUE(taken && taken->is_array()) << *answer;
    ASSERT_EQ(taken->as_array().size(), 2u) << *answer;
    EXPECT_EQ(taken->as_array()[0].find("path")->as_string(), (work / "project").string());
    EXPECT_TRUE(taken->as_array()[0].find("is_directory")->as_bool());
    EXPECT_EQ(taken->as_array()[1].find("url")->as_string(), "https://example.com/x");

    ASSERT_TRUE(request_window_close("Ombly"));
    EXPECT_EQ(first.wait(30s), 0);
}

TEST_F(DeskGuiTest, AskpassRoleNeedsNoDisplayAndFailsQuietlyWithoutAnAnswer) {
    platform::testing::SilentLoopbackEndpoint endpoint;
    const std::map<std::string, std::string> askpass = {{"OMBLY_GIT_ASKPASS_ADDRESS", endpoint.address()},
                                                        {"OMBLY_GIT_ASKPASS_TOKEN", "test-token"}};
    const std::vector<std::string> no_desktop = {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"};
    {
        DeskProcess flag({OMBLY_DESK, "--ombly-git-askpass", "Password for 'https://host':"},
                         home.environment(askpass, no_desktop));
        EXPECT_EQ(flag.wait(20s), 1);
        EXPECT_EQ(flag.standard_output(), "");
    }
    {
        auto with_mode = askpass;
        with_mode["OMBLY_GIT_ASKPASS_MODE"] = "1";
        DeskProcess mode({OMBLY_DESK, "Username for 'https://host':"}, home.environment(with_mode, no_desktop));
        EXPECT_EQ(mode.wait(20s), 1);
        EXPECT_EQ(mode.standard_output(), "");
    }
    // Without a display the program cannot start as the environment: the role was askpass.
    EXPECT_FALSE(fs::exists(home.runtime / "app.ombly.windows.sock"));
}

}  // namespace
}  // namespace ombly::desktop::testing

namespace ombly::desktop::testing {
namespace {

TEST_F(DeskGuiTest, TheMainWindowComesBackWithItsSavedSize) {
    fs::create_directories(app_config());
    write_file(app_config() / ".window-state.json",
               R"({"main":{"width":1000,"height":700,"x":10,"y":20,"maximized":false,"visible":true,"fullscreen":false}})");
    const fs::path probe = home.root / "probe.js";
    const fs::path result = home.root / "probe.out";
    write_file(probe, "return document.readyState === 'complete' && innerWidth > 0 ? `${innerWidth}x${innerHeight}` : '';");
    DeskProcess desk({OMBLY_DESK}, home.environment({{"OMBLY_DESK_TEST_PROBE", probe.string()},
                                                     {"OMBLY_DESK_TEST_PROBE_OUT", result.string()}}));
    auto size = wait_for_file(result, 60s);
    ASSERT_TRUE(size);
    EXPECT_EQ(*size, "1000x700");
    ASSERT_TRUE(wait_for_window());
    ASSERT_TRUE(request_window_close("Ombly"));
    EXPECT_EQ(desk.wait(30s), 0);
}

}  // namespace
}  // namespace ombly::desktop::testing

namespace ombly::desktop::testing {
namespace {

TEST_F(DeskGuiTest, AFolderOpenInAWindowIsShownThereAndAnotherGetsANewWindow) {
    const fs::path alpha = home.root / "alpha";
    const fs::path beta = home.root / "beta";
    fs::create_directories(alpha);
    fs::create_directories(beta);
    const fs::path probe = home.root / "probe.js";
    const fs::path result = home.root / "probe.out";
    write_file(probe, "if (!document.body || !document.body.dataset.ping) return '';\n"
                      "const bridge = window.__OMBLY__;\n"
                      "await bridge.invoke('claim_project_window', { path: '" + alpha.string() +
                          "', workspaceId: 'w1', activate: false });\n"
                      "const same = await bridge.invoke('create_app_window', { request: { path: '" + alpha.string() +
                          "', isDirectory: true } });\n"
                      "const other = await bridge.invoke('create_app_window', { request: { path: '" + beta.string() +
                          "', type: 'directory' } });\n"
                      "return JSON.stringify({ same, other });");
    DeskProcess desk({OMBLY_DESK}, home.environment({{"OMBLY_DESK_TEST_PROBE", probe.string()},
                                                     {"OMBLY_DESK_TEST_PROBE_OUT", result.string()}}));
    auto answer = wait_for_file(result, 60s);
    ASSERT_TRUE(answer);
    auto parsed = json::parse(*answer);
    ASSERT_TRUE(parsed) << *answer;
    EXPECT_EQ(parsed->find("same")->as_string(), "main");
    // The refused creation used up its number all the same.
    EXPECT_EQ(parsed->find("other")->as_string(), "workspace-2");
    const std::string seeded = "beta \u2013 Ombly";
    EXPECT_EQ(run_command("timeout 30 xdotool search --sync --name '^" + seeded + "$' >/dev/null").first, 0);
    ASSERT_TRUE(request_window_close(seeded));
    ASSERT_TRUE(wait_for_window());
    ASSERT_TRUE(request_window_close("Ombly"));
    EXPECT_EQ(desk.wait(30s), 0);
}

}  // namespace
}  // namespace ombly::desktop::testing
