// Every platform entry point that hands a path to the system refuses a path holding a NUL
// byte, on real files: the system would read the path only up to the NUL, so "dir/a\0b" would
// read, truncate, rename, remove or trash "dir/a". After each refusal the prefix is untouched.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/files/atomic_replace.h"
#include "platform/files/beneath.h"
#include "platform/files/directory_stream.h"
#include "platform/files/local_files.h"
#include "platform/files/path_calls.h"
#include "platform/files/tree_copy.h"
#include "platform/files/write_through_move.h"
#include "platform/process/system_text.h"
#include "platform/trash/move_to_trash.h"
#include "platform/watch/directory_watcher.h"

namespace ombly::platform {
namespace {

namespace stdfs = std::filesystem;
using namespace std::string_literals;

constexpr std::string_view kRefusal = "Path contains a NUL byte";

template <typename T>
bool refused(const IoResult<T>& result) {
    return !result && is_nul_refusal(result.error());
}
template <typename T>
bool refused(const Result<T, std::string>& result) {
    return !result && result.error() == kRefusal;
}
template <typename T>
bool refused(const Result<T, int>& result) {
    return !result && result.error() == EINVAL;
}

class NulPaths : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = stdfs::temp_directory_path() / ("ombly-nul-paths-" + std::to_string(::getpid()));
        stdfs::create_directories(dir_ / "sub");
        std::ofstream(dir_ / "a", std::ios::binary) << "keep";
        folder_ = UniqueFd(::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }
    void TearDown() override { stdfs::remove_all(dir_); }

    std::string in(const std::string& name) const { return (dir_ / name).string(); }
    // "dir/a" followed by a NUL byte and more: the system would take it for "dir/a".
    std::string file_and_more() const { return in("a") + "\0b"s; }
    std::string folder_and_more() const { return in("sub") + "\0/x"s; }
    std::string new_and_more() const { return in("new") + "\0x"s; }

    // The folder as the fixture made it: "a" holding "keep", "sub" empty, nothing else.
    void expect_untouched(const std::string& step) const {
        std::ifstream file(dir_ / "a", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "keep") << step;
        EXPECT_EQ(stdfs::status(dir_ / "a").permissions() & stdfs::perms::owner_read, stdfs::perms::owner_read) << step;
        std::error_code error;
        EXPECT_TRUE(stdfs::is_empty(dir_ / "sub", error) && !error) << step;
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto& entry : stdfs::directory_iterator(dir_)) ++entries;
        EXPECT_EQ(entries, 2u) << step;
    }

    stdfs::path dir_;
    UniqueFd folder_;
};

TEST_F(NulPaths, EveryEntryPointRefusesAndLeavesThePrefixAlone) {
    namespace pfs = platform::files;
    const int at = folder_.get();
    const std::string a = file_and_more();
    const std::string name = "a\0b"s;
    const std::pair<const char*, std::function<bool()>> rows[] = {
        {"open_path", [&] { return refused(pfs::open_path(a, O_RDWR | O_TRUNC)); }},
        {"open_at", [&] { return refused(pfs::open_at(at, name, O_RDWR | O_TRUNC)); }},
        {"status_of", [&] { return refused(pfs::status_of(a)); }},
        {"link_status_of", [&] { return refused(pfs::link_status_of(a)); }},
        {"status_at", [&] { return refused(pfs::status_at(at, name, AT_SYMLINK_NOFOLLOW)); }},
        {"real_path", [&] { return refused(pfs::real_path(a)); }},
        {"read_link", [&] { return refused(pfs::read_link(a)); }},
        {"make_directory", [&] { return refused(pfs::make_directory(new_and_more(), 0700)); }},
        {"make_directory_at", [&] { return refused(pfs::make_directory_at(at, "new\0x"s, 0700)); }},
        {"rename_path from", [&] { return refused(pfs::rename_path(a, in("moved"))); }},
        {"rename_path to", [&] { return refused(pfs::rename_path(in("a"), in("moved") + "\0x"s)); }},
        {"rename_at", [&] { return refused(pfs::rename_at(at, name, at, "moved")); }},
        {"link_at", [&] { return refused(pfs::link_at(at, name, at, "linked")); }},
        {"remove_file", [&] { return refused(pfs::remove_file(a)); }},
        {"remove_at", [&] { return refused(pfs::remove_at(at, name)); }},
        {"remove_directory", [&] { return refused(pfs::remove_directory(folder_and_more())); }},
        {"check_access", [&] { return refused(pfs::check_access(a, F_OK)); }},
        {"check_access_at", [&] { return refused(pfs::check_access_at(at, name, F_OK, 0)); }},
        {"change_mode", [&] { return refused(pfs::change_mode(a, 0)); }},
        {"volume_status_of", [&] { return refused(pfs::volume_status_of(a)); }},
        {"DirectoryStream::open", [&] { return refused(pfs::DirectoryStream::open(folder_and_more())); }},
        {"open_directory", [&] { return refused(pfs::open_directory(folder_and_more())); }},
        {"open_without_links", [&] { return refused(pfs::open_without_links(a, O_PATH)); }},
        {"open_beneath", [&] { return refused(pfs::open_beneath(at, name, O_RDWR | O_TRUNC)); }},
        {"make_directories_beneath", [&] { return refused(pfs::make_directories_beneath(at, "new\0x"s)); }},
        {"replace_file", [&] { return refused(pfs::replace_file(at, name, "lost")); }},
        {"read_regular_file", [&] { return refused(files::read_regular_file(a)); }},
        {"read_regular_file_bounded", [&] { return refused(files::read_regular_file_bounded(a, 100)); }},
        {"write_file_direct", [&] { return refused(files::write_file_direct(a, "lost")); }},
        {"write_patch_file", [&] { return refused(files::write_patch_file(a, "lost")); }},
        {"rename_replacing", [&] { return refused(files::rename_replacing(a, in("moved"))); }},
        {"link_info", [&] { return refused(files::link_info(a)); }},
        {"copy_path_recursive", [&] { return refused(files::copy_path_recursive(a, in("copy"))); }},
        {"copy_path_recursive into", [&] { return refused(files::copy_path_recursive(in("a"), in("copy") + "\0x"s)); }},
        {"move_file_write_through", [&] { return refused(files::move_file_write_through(a, in("moved"))); }},
        {"move_to_trash", [&] {
             auto trashed = trash::move_to_trash(a);
             return !trashed && trashed.error().os_error == EINVAL && trashed.error().message == kRefusal;
         }},
        {"watch", [&] {
             auto watcher = watch::DirectoryWatcher::create([](Result<watch::WatchEvent, watch::WatchError>) {});
             if (!watcher) return false;
             auto watched = watcher->watch(folder_and_more(), watch::RecursiveMode::Recursive);
             return !watched && watched.error().text() == "Could not watch (Path contains a NUL byte): " + folder_and_more();
         }},
    };
    for (const auto& [step, call] : rows) {
        EXPECT_TRUE(call()) << step << " did not refuse the path";
        expect_untouched(step);
    }
    EXPECT_FALSE(files::is_same_or_inside(folder_and_more(), in("sub")));
}

TEST_F(NulPaths, TheSamePathsWithoutTheNulByteWork) {
    namespace pfs = platform::files;
    EXPECT_TRUE(pfs::status_of(in("a")));
    EXPECT_EQ(pfs::real_path(in("sub") + "/..").value(), stdfs::canonical(dir_).string());
    auto stream = pfs::DirectoryStream::open(dir_.string());
    ASSERT_TRUE(stream);
    std::size_t entries = 0;
    while (auto next = stream->next()) {
        if (!*next) break;
        ++entries;
        EXPECT_TRUE((*next)->name == "a" || (*next)->name == "sub") << (*next)->name;
    }
    EXPECT_EQ(entries, 2u);
    EXPECT_EQ(files::read_regular_file(in("a")).value(), "keep");
    ASSERT_TRUE(pfs::make_directory(in("new"), 0700));
    EXPECT_TRUE(pfs::remove_directory(in("new")));
    expect_untouched("clean paths");
}

}  // namespace
}  // namespace ombly::platform
