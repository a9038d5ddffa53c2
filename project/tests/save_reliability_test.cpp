// Saves under hostile conditions: killed part-way, a full disk, a file swapped for a link
// while saves run, and a user who may not write. Each runs in real files and processes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "build_paths.h"
#include "child_process.h"
#include "document_file/document_read.h"
#include "document_file/save_document.h"
#include "platform/files/file_status.h"
#include "platform/files/path_calls.h"
#include "platform/system/this_process.h"
#include "test_files.h"

namespace ombly::project {
namespace {

using testing::as_unprivileged_user;
using testing::count_staging_files;
using testing::in_child;
using testing::kSkipped;
using testing::read_file;
using testing::TempFolder;
using testing::write_file;

// How far a save had come when it was killed, as seen from outside: the moments are found by
// watching the folder, never by waiting a time, so every one is reached on a loaded machine too.
enum class KillPoint { AtStart, StagingFileSeen, StagingFileFull, NotKilled };

// Whether the folder holds a staging file of at least `size` bytes.
bool staging_file_of_size(const std::filesystem::path& folder, std::uintmax_t size) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!entry.path().filename().string().starts_with(".ombly-document-")) continue;
        if (entry.file_size(error) >= size && !error) return true;
    }
    return false;
}

// Waits until `reached` holds or the child has ended on its own; answers whether it is still
// running, with `status` set when it ended.
bool still_running_when(int pid, int& status, const std::function<bool()>& reached) {
    for (;;) {
        if (const auto ended = platform::testing::ended_status(pid)) {
            status = *ended;
            return false;
        }
        if (reached()) return true;
        std::this_thread::yield();
    }
}

TEST(SaveReliability, KilledSavesLeaveOldOrNewBytes) {
    TempFolder folder;
    const std::string path = folder.file("doc.txt");
    const std::string old_text(200'000, 'o');
    const std::string new_text(300'000, 'n');
    TempFolder inputs;
    write_file(inputs.file("old"), old_text);
    write_file(inputs.file("new"), new_text);
    constexpr KillPoint kPoints[] = {KillPoint::AtStart, KillPoint::StagingFileSeen, KillPoint::StagingFileFull,
                                     KillPoint::NotKilled};
    int completed = 0, killed = 0;
    for (int i = 0; i < 1000; ++i) {
        write_file(path, old_text);
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            if (entry.path() != path) std::filesystem::remove(entry.path());
        }
        const auto pid = platform::testing::start_program({OMBLY_SAVE_ONCE, path, inputs.file("old"), inputs.file("new")});
        ASSERT_GT(pid, 0);
        int status = 0;
        bool running = true;
        switch (kPoints[i % std::size(kPoints)]) {
            case KillPoint::AtStart: break;
            case KillPoint::StagingFileSeen:
                running = still_running_when(pid, status, [&] { return staging_file_of_size(folder.path(), 0); });
                break;
            case KillPoint::StagingFileFull:
                running = still_running_when(pid, status, [&] { return staging_file_of_size(folder.path(), new_text.size()); });
                break;
            case KillPoint::NotKilled: {
                running = false;
                const auto ended = platform::testing::reap(pid, false);
                ASSERT_TRUE(ended);
                status = *ended;
                break;
            }
        }
        if (running) {
            const auto ended = platform::testing::reap(pid, true);
            ASSERT_TRUE(ended);
            status = *ended;
        }
        const std::string now = read_file(path);
        ASSERT_TRUE(now == old_text || now == new_text) << "iteration " << i << " size " << now.size();
        if (const auto code = platform::testing::exit_code_of(status)) {
            ASSERT_EQ(*code, 0) << "iteration " << i;
            ASSERT_EQ(now, new_text);
            ASSERT_EQ(count_staging_files(folder.path()), 0) << "iteration " << i;
            ++completed;
        } else {
            ++killed;
        }
    }
    // Both sides of the race were exercised.
    EXPECT_GT(killed, 0);
    EXPECT_GT(completed, 0);
}

TEST(SaveReliability, FullDiskFailsAndLeavesTheDocument) {
    TempFolder folder;
    const int status = in_child([&] {
        if (!platform::testing::mount_private_tmpfs(folder.path().string(), "size=256k", true)) return kSkipped;
        const std::string path = folder.file("doc.txt");
        write_file(path, "old");
        DocumentSaveRequest request;
        request.path = path;
        request.content = std::string(1 << 20, 'n');
        request.expected_content = "old";
        auto saved = save_document(request);
        if (saved) return 1;
        if (saved.error().os_error != ENOSPC) return 2;
        if (saved.error().text != "No space left on device (os error 28)") return 3;
        if (read_file(path) != "old") return 4;
        if (count_staging_files(folder.path()) != 0) return 5;
        return 0;
    });
    if (status == kSkipped) GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(status, 0);
}

TEST(SaveReliability, ALinkSwappedInDuringSavesIsNeverWrittenThrough) {
    TempFolder folder;
    TempFolder outside;
    const std::string target = outside.file("secret.txt");
    write_file(target, "old");
    const std::string path = folder.file("doc.txt");
    const std::string flip = folder.file("flip");
    std::atomic<bool> stop{false};
    write_file(path, "old");
    std::thread swapper([&] {
        // Alternates the document between a link to the outside file and a regular file,
        // each put in place by an atomic rename.
        for (int i = 0; !stop.load(); ++i) {
            if (i % 2 == 0) {
                std::error_code ignored;
                std::filesystem::create_symlink(target, flip, ignored);
            } else {
                write_file(flip, "old");
            }
            (void)platform::files::rename_path(flip, path);
            // Lets some saves through whole, so both outcomes are exercised.
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });
    int saved = 0;
    for (int i = 0; i < 300; ++i) {
        DocumentSaveRequest request;
        request.path = path;
        request.content = "new";
        request.expected_content = "old";
        auto result = save_document(request);
        if (result && std::holds_alternative<DocumentSaved>(*result)) ++saved;
    }
    stop.store(true);
    swapper.join();
    EXPECT_EQ(read_file(target), "old");
    const auto info = platform::files::link_status(target);
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->is_file());
    RecordProperty("saved", saved);
}

TEST(SaveReliability, PermissionsHoldForAnUnprivilegedUser) {
    TempFolder folder;
    std::filesystem::permissions(folder.path(), std::filesystem::perms(0777));
    const std::string unreadable = folder.file("private.txt");
    const std::string read_only = folder.file("read-only.txt");
    write_file(unreadable, "secret");
    write_file(read_only, "old");
    std::filesystem::permissions(unreadable, std::filesystem::perms(0600));
    std::filesystem::permissions(read_only, std::filesystem::perms(0644));
    if (!platform::system::is_privileged()) {
        std::filesystem::permissions(unreadable, std::filesystem::perms(0200));
        std::filesystem::permissions(read_only, std::filesystem::perms(0444));
    }
    TempFolder locked;
    write_file(locked.file("doc.txt"), "old");
    std::filesystem::permissions(locked.file("doc.txt"), std::filesystem::perms(0666));
    std::filesystem::permissions(locked.path(), std::filesystem::perms(0755));
    if (!platform::system::is_privileged()) std::filesystem::permissions(locked.path(), std::filesystem::perms(0555));

    const int status = as_unprivileged_user([&] {
        auto read = read_document(unreadable, std::nullopt);
        if (read || read.error().kind != DocumentIoErrorKind::PermissionDenied) return 1;
        DocumentSaveRequest request;
        request.path = read_only;
        request.content = "new";
        request.expected_content = "old";
        auto saved = save_document(request);
        if (saved || saved.error().text != "Document is read-only") return 2;
        if (saved.error().kind != DocumentIoErrorKind::PermissionDenied) return 3;
        // A writable file in a folder the user may not write: no staging file can be made.
        request.path = locked.file("doc.txt");
        auto staged = save_document(request);
        if (staged || staged.error().kind != DocumentIoErrorKind::PermissionDenied) return 4;
        return 0;
    });
    if (status == kSkipped) GTEST_SKIP() << "cannot drop privileges here";
    EXPECT_EQ(status, 0);
    std::filesystem::permissions(locked.path(), std::filesystem::perms(0755));
    EXPECT_EQ(read_file(read_only), "old");
    EXPECT_EQ(read_file(locked.file("doc.txt")), "old");
    EXPECT_EQ(count_staging_files(folder.path()), 0);
    EXPECT_EQ(count_staging_files(locked.path()), 0);
}

}  // namespace
}  // namespace ombly::project
