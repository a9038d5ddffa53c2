#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "core_fixture.h"
#include "json/writer.h"
#include "platform/files/file_status.h"
#include "platform/files/open_file.h"
#include "platform/files/path_calls.h"
#include "workspace/file_commands.h"
#include "workspace/search_index.h"
#include "workspace/workspace_fs.h"
#include "workspace_fixture.h"

namespace ombly {
namespace {

using testing_support::call_core;
using testing_support::quoted;
using testing_support::ScratchWorkspace;

json::Value read_file(Core& core, const ScratchWorkspace& ws, const std::string& path) {
    return call_core(core, "file.read", R"({"root":)" + quoted(ws.root()) + R"(,"path":)" + quoted(path) + "}");
}

json::Value write_file(Core& core, const ScratchWorkspace& ws, const std::string& path, const std::string& text) {
    return call_core(
        core, "file.write",
        R"({"root":)" + quoted(ws.root()) + R"(,"path":)" + quoted(path) + R"(,"text":)" + quoted(text) + "}");
}

std::string error_message(const json::Value& response) {
    const json::Value* message = response.at_pointer("/error/message");
    return message && message->is_string() ? message->as_string() : std::string("(no error)");
}

std::string error_details(const json::Value& response) {
    const json::Value* details = response.at_pointer("/error/details");
    return details && details->is_string() ? details->as_string() : std::string();
}

TEST(FileRead, AnswersTheTextWithTheRelativePathWhateverSeparatorTheRequestUsed) {
    testing_support::TestCore test;
    ScratchWorkspace ws;
    ws.write("dir/sub/f.txt", "a\tb\r\nc\f\xc2\x85");
    const json::Value response = read_file(test.core, ws, "dir\\sub\\f.txt");
    ASSERT_EQ(json::write(*response.find("data")).value(),
              R"({"path":"dir/sub/f.txt","text":"a\tb\r\nc\f)" "\xc2\x85" R"("})");
    ws.write("empty.txt", "");
    EXPECT_EQ(json::write(*read_file(test.core, ws, "empty.txt").find("data")).value(),
              R"({"path":"empty.txt","text":""})");
}

TEST(FileRead, RefusesUnsafePathsAndPathsLeavingTheRoot) {
    testing_support::TestCore test;
    ScratchWorkspace ws;
    ScratchWorkspace outside;
    outside.write("secret.txt", "secret");
    ws.write("inside.txt", "inside");
    ws.symlink(outside.path("secret.txt"), "link-out.txt");
    ws.symlink(ws.path("inside.txt"), "link-in.txt");
    ws.symlink(outside.root(), "dir-out");
    for (const char* path : {"", "/a", "C:\\a", "a/../b", "a:b", "../inside.txt"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(error_message(read_file(test.core, ws, path)), "Path must be relative to the workspace");
    }
    EXPECT_EQ(error_message(read_file(test.core, ws, "link-out.txt")), "Path is outside the workspace");
    EXPECT_EQ(error_message(read_file(test.core, ws, "dir-out/secret.txt")), "Path is outside the workspace");
    EXPECT_EQ(json::write(*read_file(test.core, ws, "link-in.txt").find("data")).value(),
              R"({"path":"inside.txt","text":"inside"})");
    EXPECT_EQ(error_message(read_file(test.core, ws, "missing.txt")), "No such file or directory (os error 2)");
}

TEST(FileRead, ReadsExactlyTheLimitAndRefusesOneByteMoreWithoutReadingIt) {
    testing_support::TestCore test;
    ScratchWorkspace ws;
    // Sparse files: the size is set without writing the content.
    for (const auto& [name, size] : {std::pair{"at.txt", files::kReadLimit}, std::pair{"past.txt", files::kReadLimit + 1}}) {
        std::ofstream(ws.path(name), std::ios::binary).close();
        std::filesystem::resize_file(ws.path(name), size);
    }
    // The sparse content is NUL bytes: read in full, then refused as not plain text.
    EXPECT_EQ(error_message(read_file(test.core, ws, "at.txt")), "File is not plain text");
    const json::Value past = read_file(test.core, ws, "past.txt");
    EXPECT_EQ(error_message(past), "File is too large to open");
    EXPECT_EQ(error_details(past), "The maximum supported file size is 32 MB");
}

TEST(FileRead, RefusesFifosWithoutBlockingAndDirectoriesAsReadFailures) {
    testing_support::TestCore test;
    ScratchWorkspace ws;
    ASSERT_TRUE(platform::files::make_named_pipe(ws.path("pipe"), 0644));
    const json::Value fifo = read_file(test.core, ws, "pipe");
    EXPECT_EQ(error_message(fifo), "File is not valid UTF-8");
    EXPECT_EQ(error_details(fifo), "Expected a regular file");
    ws.mkdir("folder");
    const json::Value folder = read_file(test.core, ws, "folder");
    EXPECT_EQ(error_message(folder), "File is not valid UTF-8");
    EXPECT_EQ(error_details(folder), "Is a directory (os error 21)");
}

TEST(FileRead, RefusesInvalidEncodingsAndControlCharacters) {
    testing_support::TestCore test;
    ScratchWorkspace ws;
    ws.write("latin1.txt", "caf\xe9");
    const json::Value latin1 = read_file(test.core, ws, "latin1.txt");
    EXPECT_EQ(error_message(latin1), "File is not valid UTF-8");
    EXPECT_EQ(error_details(latin1), "invalid utf-8 sequence of 1 bytes from index 3");
    for (const char* text : {"a\x01", "esc\x1b[0m", "del\x7f"}) {
        ws.write("control.txt", text);
        EXPECT_EQ(error_message(read_file(test.core, ws, "control.txt")), "File is not plain text") << text;
    }
    ws.write("nul.txt", std::string("a\0b", 3));
    EXPECT_EQ(error_message(read_file(test.core, ws, "nul.txt")), "File is not plain text");
}

TEST(FileRead, ReportsRootProblems) {
    testing_support::TestCore test;
    ScratchWorkspace ws;
    ws.write("file.txt", "x");
    EXPECT_EQ(error_message(call_core(test.core, "file.read", R"({"root":")" + ws.path("nope") + R"(","path":"a"})")),
              "Workspace does not exist");
    EXPECT_EQ(
        error_message(call_core(test.core, "file.read", R"({"root":")" + ws.path("file.txt") + R"(","path":"a"})")),
        "Workspace root must be a directory");
    EXPECT_EQ(error_message(call_core(test.core, "file.read", R"({"root":1})")), "Invalid file read request");
}

TEST(FileWrite, CreatesParentsAndCountsUtf8Bytes) {
    testing_support::TestCore test;
    ScratchWorkspace ws;
    const json::Value response = write_file(test.core, ws, "new/deeper/f.txt", "\xc3\xa9");
    EXPECT_EQ(json::write(*response.find("data")).value(), R"({"path":"new/deeper/f.txt","bytesWritten":2})");
    EXPECT_EQ(ws.read("new/deeper/f.txt"), "\xc3\xa9");
    EXPECT_EQ(json::write(*write_file(test.core, ws, "new/deeper/f.txt", "").find("data")).value(),
              R"({"path":"new/deeper/f.txt","bytesWritten":0})");
    EXPECT_EQ(ws.read("new/deeper/f.txt"), "");
}

TEST(FileWrite, ReplacesAtomicallyKeepingThePermissionBitsAndLeavingNoStagingFile) {
    testing_support::TestCore test;
    ScratchWorkspace ws;
    ws.write("run.sh", "old");
    std::filesystem::permissions(ws.path("run.sh"), std::filesystem::perms(0750));
    write_file(test.core, ws, "run.sh", "new");
    const auto info = platform::files::file_status(ws.path("run.sh"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->permissions & 0777, 0750u);
    EXPECT_EQ(ws.read("run.sh"), "new");
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(ws.root())) ++entries;
    EXPECT_EQ(entries, 1u);
}

TEST(FileWrite, RefusesLinksAtTheTargetAndLinkedParentsLeavingTheRoot) {
    testing_support::TestCore test;
    ScratchWorkspace ws;
    ScratchWorkspace outside;
    outside.write("target.txt", "outside");
    ws.write("inside.txt", "inside");
    ws.symlink(ws.path("inside.txt"), "link-in.txt");
    ws.symlink(outside.root(), "out");
    EXPECT_EQ(error_message(write_file(test.core, ws, "link-in.txt", "x")), "Path is outside the workspace");
    EXPECT_EQ(error_message(write_file(test.core, ws, "out/target.txt", "x")), "Path is outside the workspace");
    EXPECT_EQ(error_message(write_file(test.core, ws, "out/new/file.txt", "x")), "Path is outside the workspace");
    EXPECT_EQ(ws.read("inside.txt"), "inside");
    EXPECT_EQ(outside.read("target.txt"), "outside");
    EXPECT_FALSE(std::filesystem::exists(outside.path("new")));
}

// A writer that swaps a link in for the parent directory between the checks and the write
// must not reach outside the root: the write happens beneath the root's descriptor.
TEST(FileWrite, ALinkSwappedInDuringWritesNeverLeadsOutOfTheRoot) {
    testing_support::TestCore test;
    ScratchWorkspace ws;
    ScratchWorkspace outside;
    ws.mkdir("dir");
    std::atomic<bool> stop{false};
    std::thread swapper([&] {
        const std::string dir = ws.path("dir");
        const std::string parked = ws.path("parked");
        while (!stop) {
            std::error_code ignored;
            (void)platform::files::rename_path(dir, parked);
            std::filesystem::create_symlink(outside.root(), dir, ignored);
            (void)platform::files::remove_file(dir);
            (void)platform::files::rename_path(parked, dir);
        }
    });
    for (int i = 0; i < 300; ++i) write_file(test.core, ws, "dir/f.txt", "payload");
    stop = true;
    swapper.join();
    EXPECT_FALSE(std::filesystem::exists(outside.path("f.txt")));
    for (const auto& entry : std::filesystem::directory_iterator(outside.root())) ADD_FAILURE() << entry.path();
}

TEST(FileWrite, UpdatesTheCachedIndexOfTheRoot) {
    testing_support::TestCore test;
    ScratchWorkspace ws;
    ws.write("a.txt", "alpha");
    auto warmed = call_core(test.core, "workspace.searchIndex.warm", R"({"root":)" + quoted(ws.root()) + "}");
    ASSERT_EQ(json::write(*warmed.at_pointer("/data/fileCount")).value(), "1");
    write_file(test.core, ws, "b.txt", "bravo");
    const json::Value search =
        call_core(test.core, "workspace.search", R"({"root":)" + quoted(ws.root()) + R"(,"query":"bravo"})");
    EXPECT_EQ(json::write(*search.at_pointer("/data/matches")).value(),
              R"([{"kind":"content","path":"b.txt","line":1,"preview":"bravo"}])");
}

TEST(ClassifyText, ChecksTheDecodedText) {
    testing_support::TestCore test;
    EXPECT_EQ(json::write(*call_core(test.core, "document.classifyText", R"({"text":""})").find("data")).value(),
              R"({"isPlainText":true})");
    EXPECT_EQ(json::write(*call_core(test.core, "document.classifyText", R"({"text":"a\u0000"})").find("data")).value(),
              R"({"isPlainText":false})");
    EXPECT_EQ(
        json::write(*call_core(test.core, "document.classifyText", R"({"text":"\u0085\t"})").find("data")).value(),
        R"({"isPlainText":true})");
    EXPECT_EQ(error_message(call_core(test.core, "document.classifyText", R"({"text":1})")),
              "Decoded document text is required");
    EXPECT_EQ(error_message(call_core(test.core, "document.classifyText", R"({})")),
              "Decoded document text is required");
}

}  // namespace
}  // namespace ombly
