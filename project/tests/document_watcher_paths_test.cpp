// How the document watcher reads paths: which it accepts, the form it keeps, the folders it
// watches and when a changed path names a document.
#include "document_watcher/document_paths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "test_files.h"

namespace ombly::project {
namespace {

using testing::TempFolder;
namespace fs = std::filesystem;

TEST(DocumentPaths, OnlyPathsFromTheRootAreAbsolute) {
    for (const char* path : {"/", "/a.txt", "//server/a.txt", "/a/../b"}) EXPECT_TRUE(is_absolute_document_path(path)) << path;
    for (const char* path : {"", "a.txt", "./a.txt", "../a.txt", "~/a.txt", "C:\\a.txt"})
        EXPECT_FALSE(is_absolute_document_path(path)) << path;
}

TEST(DocumentPaths, TheFolderIsResolvedAndTheNameKept) {
    TempFolder temp;
    const std::string real = fs::canonical(temp.path()).string();
    fs::create_directory(temp.path() / "real");
    fs::create_directory_symlink(temp.path() / "real", temp.path() / "linked");
    std::filesystem::create_symlink("target.txt", temp.file("real/named-link.txt"));
    struct Case {
        std::string given;
        std::string kept;
    };
    const Case cases[] = {
        {real + "/linked/a.txt", real + "/real/a.txt"},
        {real + "/linked/../real//./a.txt", real + "/real/a.txt"},
        {real + "/real/a.txt/", real + "/real/a.txt"},
        {real + "/linked/named-link.txt", real + "/real/named-link.txt"},  // the name is not followed
        // Unchanged: the folder does not exist, the path ends in "..", it is the root.
        {real + "/missing/a.txt", real + "/missing/a.txt"},
        {real + "/linked/..", real + "/linked/.."},
        {"/", "/"},
        {real + "/linked" + std::string(1, '\0') + "x/a.txt", real + "/linked" + std::string(1, '\0') + "x/a.txt"},
        // A NUL byte in the name alone leaves the folder resolvable.
        {real + "/linked/a" + std::string(1, '\0') + ".txt", real + "/real/a" + std::string(1, '\0') + ".txt"},
    };
    for (const Case& c : cases) EXPECT_EQ(normalise_document_path(c.given), c.kept) << c.given;
}

TEST(DocumentPaths, ParentFolders) {
    EXPECT_EQ(parent_directory("/a/b/c.txt"), "/a/b");
    EXPECT_EQ(parent_directory("/a//b///c.txt/"), "/a/b");
    EXPECT_EQ(parent_directory("/a.txt"), "/");
    EXPECT_EQ(parent_directory("/a/.."), "/a");
    EXPECT_EQ(parent_directory("/"), std::nullopt);
    EXPECT_EQ(parent_directory(""), std::nullopt);
}

TEST(DocumentPaths, MatchingFoldsAsciiCaseOnly) {
    struct Case {
        std::string a;
        std::string b;
        bool match;
    };
    const Case cases[] = {
        {"/Work/Src/Main.JAVA", "/work/src/main.java", true},
        {"/work/Ä.txt", "/work/ä.txt", false},
        {"/work/a.txt", "/work/a.txt/", false},
        {"/work/a.txt", "/work//a.txt", false},
        {"/work/a.txt", "/work/a.tx", false},
        // Bytes that are not UTF-8 read as U+FFFD on both sides.
        {"/work/\xff.txt", "/work/\xfe.txt", true},
        {"/work/\xff.txt", "/work/\xef\xbf\xbd.txt", true},
    };
    for (const Case& c : cases) EXPECT_EQ(document_paths_match(c.a, c.b), c.match) << c.a << " ~ " << c.b;
}

TEST(DocumentPaths, WatchedFoldersAreOrderedByComponent) {
    DirectorySet folders{"/a/b", "/a/b/", "/a//b", "/a/B", "/a-b", "/a/b/c"};
    EXPECT_EQ(std::vector<std::string>(folders.begin(), folders.end()),
              (std::vector<std::string>{"/a/B", "/a/b", "/a/b/c", "/a-b"}));
}

}  // namespace
}  // namespace ombly::project
