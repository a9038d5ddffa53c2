// The durable move that never replaces its target, on real files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "files_test_folder.h"
#include "platform/files/write_through_move.h"

namespace ombly::platform::files {
namespace {

namespace fs = std::filesystem;

using WriteThroughMove = FilesTestFolder;

TEST_F(WriteThroughMove, MovesAFileWithinAndAcrossFolders) {
    const std::string source = put("staged", "record");
    const fs::path inside = dir_ / "record.json";
    ASSERT_TRUE(move_file_write_through(source, inside.string()));
    EXPECT_FALSE(fs::exists(source));
    EXPECT_EQ(slurp(inside), "record");

    fs::create_directories(dir_ / "other");
    const fs::path across = dir_ / "other" / "moved.json";
    ASSERT_TRUE(move_file_write_through(inside.string(), across.string()));
    EXPECT_FALSE(fs::exists(inside));
    EXPECT_EQ(slurp(across), "record");
}

TEST_F(WriteThroughMove, AnExistingTargetIsNeverReplaced) {
    struct Case {
        const char* name;
        void (*make)(const fs::path& target);
    };
    const Case cases[] = {
        {"file", [](const fs::path& t) { std::ofstream(t) << "kept"; }},
        {"empty folder", [](const fs::path& t) { fs::create_directory(t); }},
        {"dangling link", [](const fs::path& t) { fs::create_symlink("nowhere", t); }},
    };
    for (const Case& c : cases) {
        const std::string source = put("staged", "new");
        const fs::path target = dir_ / "target";
        fs::remove_all(target);
        c.make(target);
        const auto before = fs::symlink_status(target).type();
        auto moved = move_file_write_through(source, target.string());
        ASSERT_FALSE(moved) << c.name;
        EXPECT_EQ(moved.error(), EEXIST) << c.name;
        EXPECT_EQ(slurp(source), "new") << c.name;
        EXPECT_EQ(fs::symlink_status(target).type(), before) << c.name;
    }
}

TEST_F(WriteThroughMove, AMissingSourceFailsWithItsErrno) {
    auto moved = move_file_write_through((dir_ / "absent").string(), (dir_ / "target").string());
    ASSERT_FALSE(moved);
    EXPECT_EQ(moved.error(), ENOENT);
    EXPECT_FALSE(fs::exists(dir_ / "target"));
}

TEST_F(WriteThroughMove, ALinkIsMovedNotFollowed) {
    put("real", "content");
    fs::create_symlink("real", dir_ / "link");
    ASSERT_TRUE(move_file_write_through((dir_ / "link").string(), (dir_ / "moved").string()));
    EXPECT_TRUE(fs::is_symlink(dir_ / "moved"));
    EXPECT_EQ(slurp(dir_ / "real"), "content");
}

TEST_F(WriteThroughMove, OfManyRacingMovesOntoOneNameExactlyOneWins) {
    constexpr int kMovers = 16;
    std::vector<std::string> sources;
    for (int i = 0; i < kMovers; ++i) sources.push_back(put("staged-" + std::to_string(i), std::to_string(i)));
    const std::string target = (dir_ / "target").string();
    std::atomic<int> won{0};
    std::atomic<int> winner{-1};
    std::atomic<bool> go{false};
    std::vector<std::thread> movers;
    for (int i = 0; i < kMovers; ++i) {
        movers.emplace_back([&, i] {
            while (!go.load()) std::this_thread::yield();
            auto moved = move_file_write_through(sources[i], target);
            if (moved) {
                ++won;
                winner = i;
            } else {
                EXPECT_EQ(moved.error(), EEXIST);
            }
        });
    }
    go = true;
    for (std::thread& mover : movers) mover.join();
    ASSERT_EQ(won.load(), 1);
    EXPECT_EQ(slurp(target), std::to_string(winner.load()));
    for (int i = 0; i < kMovers; ++i) EXPECT_EQ(fs::exists(sources[i]), i != winner.load()) << i;
}

}  // namespace
}  // namespace ombly::platform::files
