// The shell's file work: the stored background colour, project folder identities and claims,
// command-line open requests, scratch clean-ups, moves and the HTML preview's checks.
#include <gtest/gtest.h>

#include <fstream>

#include "json/reader.h"
#include "json/writer.h"
#include "shell/pending_cli_open_requests.h"
#include "shell/project_windows.h"
#include "shell/setup_hook.h"
#include "shell/shell_commands.h"
#include "shell/window_background.h"

namespace ombly::desktop {
namespace {

namespace fs = std::filesystem;

class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ombly-shell-test-XXXXXX";
        root = mkdtemp(pattern);
    }
    void TearDown() override { fs::remove_all(root); }
    void write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    std::string read(const fs::path& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path root;
};

TEST(WindowBackground, ParsesOnlyHashAndSixOrEightAsciiCharacters) {
    EXPECT_EQ(parse_background_color("  #1A2B3C  "), (gui::Rgba{26, 43, 60, 255}));
    EXPECT_EQ(parse_background_color("\u00a0#1a2b3c80"), (gui::Rgba{26, 43, 60, 255}));
    EXPECT_EQ(parse_background_color("#1a2b3czz"), (gui::Rgba{26, 43, 60, 255}));
    for (const char* bad : {"#abc", "#1a2b3", "1a2b3c", "#1a2b3g", "#1a2b3\u00e9", "", "blue"})
        EXPECT_FALSE(parse_background_color(bad)) << bad;
}

using WindowBackgroundFile = TempFolder;

TEST_F(WindowBackgroundFile, SavesOnceAndLoadsWithDefaults) {
    const fs::path document = window_background_path(root / "local");
    EXPECT_EQ(load_window_background(document), kDefaultWindowBackground);
    ASSERT_TRUE(save_window_background(document, {26, 43, 60, 255}));
    EXPECT_EQ(read(document), R"({"background":"#1a2b3c"})");
    const auto written = fs::last_write_time(document);
    ASSERT_TRUE(save_window_background(document, {26, 43, 60, 255}));
    EXPECT_EQ(fs::last_write_time(document), written);
    EXPECT_EQ(load_window_background(document), (gui::Rgba{26, 43, 60, 255}));
    struct Case {
        const char* text;
        gui::Rgba expected;
    };
    const Case cases[] = {
        {"", kDefaultWindowBackground},
        {R"({"background":"red"})", kDefaultWindowBackground},
        {R"({"background":5})", kDefaultWindowBackground},
        {R"({})", kDefaultWindowBackground},
        {R"({"background":"#000000","background":"#00ff00"})", kDefaultWindowBackground},
        {R"({"theme":"x","background":"#00ff00"})", {0, 255, 0, 255}},
        {" \n{\"background\":\"#00ff00\"}\t", {0, 255, 0, 255}},
        {R"({"background":"#00ff00"}x)", kDefaultWindowBackground},
    };
    for (const Case& c : cases) {
        write(document, c.text);
        EXPECT_EQ(load_window_background(document), c.expected) << c.text;
    }
}

using ProjectWindowsTable = TempFolder;

TEST_F(ProjectWindowsTable, OneOwnerPerFolderWhateverThePathText) {
    fs::create_directories(root / "shop");
    fs::create_symlink(root / "shop", root / "link");
    ProjectWindows windows;
    auto first = windows.claim(*identify_project_directory((root / "shop").string()), "main", std::string("w1"));
    EXPECT_EQ(first.label, "main");
    auto second = windows.claim(*identify_project_directory((root / "link").string()), "workspace-1", std::string("w2"));
    EXPECT_EQ(second.label, "main");
    EXPECT_EQ(second.workspace_id, "w1");
    auto again = windows.claim(*identify_project_directory((root / "shop/.").string()), "main", std::string("other"));
    EXPECT_EQ(again.workspace_id, "w1");
    EXPECT_EQ(windows.table.size(), 1u);

    fs::create_directories(root / "api");
    windows.claim(*identify_project_directory((root / "api").string()), "workspace-2", std::nullopt);
    auto completed = windows.claim(*identify_project_directory((root / "api").string()), "workspace-2", std::string("w9"));
    EXPECT_EQ(completed.workspace_id, "w9");
    windows.release_pending("workspace-2");
    EXPECT_EQ(windows.table.size(), 2u);
    windows.release_claims("workspace-2", std::string("w9"));
    EXPECT_EQ(windows.table.size(), 1u);
    windows.release_claims("main", std::nullopt);
    EXPECT_TRUE(windows.table.empty());

    EXPECT_EQ(identify_project_directory((root / "missing").string()).error(), "Project directory is unavailable");
    write(root / "file.txt", "x");
    EXPECT_EQ(identify_project_directory((root / "file.txt").string()).error(), "Project directory is unavailable");
}

TEST_F(ProjectWindowsTable, WorkspaceNumbersAreNeverReused) {
    const auto a = next_workspace_window_number();
    const auto b = next_workspace_window_number();
    EXPECT_GT(b, a);
}

using CliOpenRequests = TempFolder;

TEST_F(CliOpenRequests, RelativePathsFollowTheStartingFolderAndOptionsAreSkipped) {
    fs::create_directories(root / "proj");
    PendingCliOpenRequests pending;
    pending.queue({"-v", "proj", "notes.txt", "http://example.com", "/abs/x"}, root);
    auto taken = pending.take();
    ASSERT_EQ(taken.size(), 4u);
    EXPECT_EQ(json::write(taken[0]).value(),
              R"({"kind":"path","path":")" + (root / "proj").string() + R"(","is_directory":true})");
    EXPECT_EQ(taken[1].find("is_directory")->as_bool(), false);
    EXPECT_EQ(taken[2].find("kind")->as_string(), "web");
    EXPECT_EQ(taken[3].find("path")->as_string(), "/abs/x");
    EXPECT_TRUE(pending.take().empty());
}

using ScratchFolders = TempFolder;

TEST_F(ScratchFolders, OnlyTheShellsOwnScratchFoldersGo) {
    AppFolders folders{root / "data", root / "local", root, root};
    write(folders.data / "run/x/state.json", "{}");
    write(folders.local_data / "maven-dependency-trees/t.txt", "x");
    write(folders.local_data / "plugin-temp/ombly-plugin-disk-1/a", "x");
    fs::create_directories(folders.local_data / "plugin-temp/ombly-plugin-disk-");
    write(folders.local_data / "plugin-temp/keep/a", "x");
    write(folders.local_data / "plugin-temp/ombly-plugin-disk-file", "x");
    clean_scratch_folders(folders);
    EXPECT_FALSE(fs::exists(folders.data / "run"));
    EXPECT_FALSE(fs::exists(folders.local_data / "maven-dependency-trees"));
    EXPECT_FALSE(fs::exists(folders.local_data / "plugin-temp/ombly-plugin-disk-1"));
    EXPECT_FALSE(fs::exists(folders.local_data / "plugin-temp/ombly-plugin-disk-"));
    EXPECT_TRUE(fs::exists(folders.local_data / "plugin-temp/keep"));
    EXPECT_TRUE(fs::exists(folders.local_data / "plugin-temp/ombly-plugin-disk-file"));
}

using FileMoves = TempFolder;

TEST_F(FileMoves, NeverReplaceAndReportTheSystemError) {
    write(root / "a.txt", "a");
    write(root / "b.txt", "b");
    auto refused = move_path_without_replace((root / "a.txt").string(), (root / "b.txt").string());
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "File exists (os error 17)");
    EXPECT_EQ(read(root / "a.txt"), "a");
    EXPECT_EQ(read(root / "b.txt"), "b");
    write(root / "dir/inner.txt", "i");
    ASSERT_TRUE(move_path_without_replace((root / "dir").string(), (root / "moved").string()));
    EXPECT_EQ(read(root / "moved/inner.txt"), "i");
    EXPECT_EQ(move_path_without_replace((root / "none").string(), (root / "x").string()).error(),
              "No such file or directory (os error 2)");
}

TEST_F(FileMoves, HtmlPreviewTakesOnlyExistingLocalHtmlFiles) {
    const std::string refusal = "Select an existing local HTML file to preview.";
    write(root / "site/index.xhtml", "x");
    write(root / "site/.html", "x");
    fs::create_directories(root / "site/pages.html");
    for (const fs::path& p : {fs::path("report.html"), root / "site/index.xhtml", root / "site/.html",
                              root / "site/pages.html", root / "site/missing.html"})
        EXPECT_EQ(open_html_file(p.string()).error(), refusal) << p;
    EXPECT_EQ(file_url("/tmp/my site/Ü.html"), "file:///tmp/my%20site/%C3%9C.html");
}

TEST(ExtensionCommands, NotAvailableErrorIsCodeThenMessage) {
    auto parsed = json::parse(package_backend_unavailable("get_extension_path"));
    ASSERT_TRUE(parsed);
    const auto& object = parsed->as_object();
    ASSERT_EQ(object.size(), 2u);
    EXPECT_EQ(object.at_index(0).key, "code");
    EXPECT_EQ(object.at_index(0).value.as_string(), "extensionStore.notAvailable");
    EXPECT_EQ(object.at_index(1).value.as_string(),
              "get_extension_path requires a package backend that is not available yet");
}

}  // namespace
}  // namespace ombly::desktop

#include "facilities/key_value_store.h"

namespace ombly::desktop {
namespace {

using KeyValueStoreFiles = TempFolder;

TEST_F(KeyValueStoreFiles, StoresStayInsideTheirFolderAndSurviveASave) {
    KeyValueStores stores(root / "data");
    EXPECT_FALSE(stores.load("../escape.json"));
    EXPECT_FALSE(stores.load("/etc/passwd"));
    auto rid = stores.load("settings.json");
    ASSERT_TRUE(rid);
    EXPECT_EQ(*stores.load("settings.json"), *rid);
    ASSERT_TRUE(stores.with(*rid, [](json::Object& v) { v.insert("theme", "dark"); }));
    ASSERT_TRUE(stores.save(*rid));
    EXPECT_EQ(read(root / "data/settings.json"), R"({"theme":"dark"})");
    write(root / "data/settings.json", R"({"theme":"light"})");
    ASSERT_TRUE(stores.reload(*rid));
    std::string theme;
    ASSERT_TRUE(stores.with(*rid, [&](json::Object& v) { theme = v.find("theme")->as_string(); }));
    EXPECT_EQ(theme, "light");
    write(root / "data/broken.json", "[1]");
    EXPECT_FALSE(stores.load("broken.json"));
    EXPECT_FALSE(stores.with(999, [](json::Object&) {}));
}

}  // namespace
}  // namespace ombly::desktop
