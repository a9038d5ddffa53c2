#include "document_file/save_document.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "child_process.h"
#include "document_file/document_write_gate.h"
#include "platform/files/file_status.h"
#include "platform/files/open_file.h"
#include "platform/system/this_process.h"
#include "test_files.h"

namespace ombly::project {
namespace {

using testing::count_staging_files;
using testing::in_child;
using testing::read_file;
using testing::TempFolder;
using testing::write_file;

DocumentSaveRequest request_for(std::string path, std::string content) {
    DocumentSaveRequest request;
    request.path = std::move(path);
    request.content = std::move(content);
    return request;
}

TEST(SaveDocument, NewDocumentIsCreatedWithExactlyTheEncodedBytes) {
    TempFolder folder;
    auto request = request_for(folder.file("new.txt"), "\xF0\x9F\x98\x80");
    request.encoding = "utf-16 le with bom";
    auto saved = save_document(request);
    ASSERT_TRUE(saved) << saved.error().text;
    ASSERT_TRUE(std::holds_alternative<DocumentSaved>(*saved));
    const std::string bytes("\xFF\xFE\x3D\xD8\x00\xDE", 6);
    EXPECT_EQ(read_file(folder.file("new.txt")), bytes);
    EXPECT_EQ(std::get<DocumentSaved>(*saved).identity, document_identity(bytes));
    EXPECT_EQ(count_staging_files(folder.path()), 0);
}

TEST(SaveDocument, NewDocumentWhereAFileAppearedIsAConflict) {
    TempFolder folder;
    write_file(folder.file("a.txt"), "theirs");
    auto saved = save_document(request_for(folder.file("a.txt"), "mine"));
    ASSERT_TRUE(saved);
    ASSERT_TRUE(std::holds_alternative<DocumentConflict>(*saved));
    EXPECT_EQ(std::get<DocumentConflict>(*saved).content, "theirs");
    EXPECT_EQ(std::get<DocumentConflict>(*saved).identity, document_identity("theirs"));
    EXPECT_EQ(read_file(folder.file("a.txt")), "theirs");
}

TEST(SaveDocument, ExistingDocumentIsReplacedAndKeepsItsMode) {
    TempFolder folder;
    const std::string path = folder.file("a.txt");
    write_file(path, "old");
    std::filesystem::permissions(path, std::filesystem::perms(0640));
    auto request = request_for(path, "new");
    request.expected_content = "old";
    auto saved = save_document(request);
    ASSERT_TRUE(saved) << saved.error().text;
    ASSERT_TRUE(std::holds_alternative<DocumentSaved>(*saved));
    EXPECT_EQ(std::get<DocumentSaved>(*saved).identity, document_identity("new"));
    EXPECT_EQ(read_file(path), "new");
    const auto info = platform::files::file_status(path);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->permissions, 0640u);
    EXPECT_EQ(count_staging_files(folder.path()), 0);
}

TEST(SaveDocument, APrivilegedSaveKeepsTheDocumentOwner) {
    if (!platform::system::is_privileged()) GTEST_SKIP() << "only a privileged process can save another user's file";
    TempFolder folder;
    const std::string path = folder.file("a.txt");
    write_file(path, "old");
    {
        auto file = platform::files::open_for_reading(path);
        ASSERT_TRUE(file);
        ASSERT_TRUE(platform::files::set_owner(file->get(), 65534, 65534));
    }
    auto request = request_for(path, "new");
    request.expected_content = "old";
    auto saved = save_document(request);
    ASSERT_TRUE(saved && std::holds_alternative<DocumentSaved>(*saved));
    const auto info = platform::files::file_status(path);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->owner, 65534u);
    EXPECT_EQ(info->group, 65534u);
}

TEST(SaveDocument, BaselineMismatchesAreConflictsAndWriteNothing) {
    TempFolder folder;
    const std::string path = folder.file("a.txt");
    struct Case {
        std::string on_disk;
        std::optional<std::string> expected_content;
        std::optional<std::string> expected_identity;
        std::optional<std::string> conflict_content;
    };
    const Case cases[] = {
        {"changed", "old", std::nullopt, "changed"},
        {"old", "old", document_identity("other"), "old"},
        {"\xFF", "old", std::nullopt, std::nullopt},  // not decodable: content null, identity set
    };
    for (const Case& c : cases) {
        write_file(path, c.on_disk);
        auto request = request_for(path, "new");
        request.expected_content = c.expected_content;
        request.expected_identity = c.expected_identity;
        auto saved = save_document(request);
        ASSERT_TRUE(saved) << saved.error().text;
        ASSERT_TRUE(std::holds_alternative<DocumentConflict>(*saved));
        EXPECT_EQ(std::get<DocumentConflict>(*saved).content, c.conflict_content);
        EXPECT_EQ(std::get<DocumentConflict>(*saved).identity, document_identity(c.on_disk));
        EXPECT_EQ(read_file(path), c.on_disk);
    }
    std::filesystem::remove(path);
    auto request = request_for(path, "new");
    request.expected_content = "old";
    auto deleted = save_document(request);
    ASSERT_TRUE(deleted);
    ASSERT_TRUE(std::holds_alternative<DocumentConflict>(*deleted));
    EXPECT_FALSE(std::get<DocumentConflict>(*deleted).content);
    EXPECT_FALSE(std::get<DocumentConflict>(*deleted).identity);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(count_staging_files(folder.path()), 0);
}

TEST(SaveDocument, IdentityWithoutContentTakesTheCreatePathAndFails) {
    TempFolder folder;
    const std::string path = folder.file("a.txt");
    write_file(path, "old");
    auto request = request_for(path, "new");
    request.expected_identity = document_identity("old");
    auto saved = save_document(request);
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().os_error, EEXIST);
    EXPECT_EQ(read_file(path), "old");
    EXPECT_EQ(count_staging_files(folder.path()), 0);
}

TEST(SaveDocument, RefusesBadRequestsBeforeWriting) {
    TempFolder folder;
    struct Case {
        DocumentSaveRequest request;
        DocumentIoErrorKind kind;
        std::string text;
    };
    DocumentSaveRequest bad_label = request_for(folder.file("a.txt"), "x");
    bad_label.encoding = "utf_8";
    DocumentSaveRequest unencodable_baseline = request_for(folder.file("d.txt"), "x");
    unencodable_baseline.encoding = "koi8-r";
    unencodable_baseline.expected_content = "caf\xC3\xA9";
    DocumentSaveRequest too_big = request_for(folder.file("b.txt"), std::string(MAX_DOCUMENT_BYTES, 'a'));
    too_big.encoding = "UTF-8 with BOM";
    const Case cases[] = {
        {request_for("relative/a.txt", "x"), DocumentIoErrorKind::InvalidInput, "Invalid document path or size"},
        {request_for(folder.file("") , "x"), DocumentIoErrorKind::InvalidInput, "Invalid document path or size"},
        {too_big, DocumentIoErrorKind::InvalidInput, "Invalid document path or size"},
        {bad_label, DocumentIoErrorKind::InvalidInput, "Unsupported document encoding"},
        {unencodable_baseline, DocumentIoErrorKind::InvalidData,
         "Document contains characters unavailable in the selected encoding"},
    };
    for (const Case& c : cases) {
        auto saved = save_document(c.request);
        ASSERT_FALSE(saved) << c.request.path;
        EXPECT_EQ(saved.error().kind, c.kind);
        EXPECT_EQ(saved.error().text, c.text);
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    auto exact = save_document(request_for(folder.file("c.txt"), std::string(MAX_DOCUMENT_BYTES, 'a')));
    ASSERT_TRUE(exact);
    EXPECT_TRUE(std::holds_alternative<DocumentSaved>(*exact));
}

TEST(SaveDocument, APathHoldingANulWritesNoOtherFile) {
    TempFolder folder;
    write_file(folder.file("a.txt"), "old");
    const std::string nul(1, '\0');
    // Cut at the NUL, the first names a.txt itself and the second a.txt beside "sub".
    for (const std::string& path : {folder.file("a.txt") + nul + ".java", folder.file("") + nul + "/sub/a.txt"}) {
        auto request = request_for(path, "new");
        request.expected_content = "old";
        auto saved = save_document(request);
        ASSERT_FALSE(saved) << path;
        EXPECT_EQ(saved.error().os_error, EINVAL);
    }
    EXPECT_EQ(read_file(folder.file("a.txt")), "old");
    EXPECT_EQ(count_staging_files(folder.path()), 0);
}

TEST(SaveDocument, LinksAndHardLinksAreRefusedAndTheirTargetsUntouched) {
    TempFolder folder;
    TempFolder outside;
    write_file(outside.file("target.txt"), "old");
    std::filesystem::create_symlink(outside.file("target.txt"), folder.file("link.txt"));
    write_file(folder.file("h.txt"), "old");
    std::filesystem::create_hard_link(folder.file("h.txt"), outside.file("h2.txt"));
    for (const std::string& path : {folder.file("link.txt"), folder.file("h.txt")}) {
        auto request = request_for(path, "new");
        request.expected_content = "old";
        auto saved = save_document(request);
        ASSERT_FALSE(saved) << path;
        EXPECT_EQ(saved.error().kind, DocumentIoErrorKind::Unsupported);
    }
    EXPECT_EQ(read_file(outside.file("target.txt")), "old");
    EXPECT_EQ(read_file(outside.file("h2.txt")), "old");
    EXPECT_EQ(count_staging_files(folder.path()), 0);
}

TEST(SaveDocument, LeftoverStagingNamesCostOneAttemptEachUpToSixteen) {
    TempFolder folder;
    const auto leftover = [&](std::uint64_t sequence) {
        return folder.file(".ombly-document-" + std::to_string(platform::system::current_process_id()) + "-" + std::to_string(sequence) + ".tmp");
    };
    std::uint64_t next = next_staging_sequence() + 1;
    write_file(leftover(next), "left over");
    auto saved = save_document(request_for(folder.file("a.txt"), "new"));
    ASSERT_TRUE(saved) << saved.error().text;
    EXPECT_TRUE(std::holds_alternative<DocumentSaved>(*saved));
    EXPECT_EQ(read_file(folder.file("a.txt")), "new");
    EXPECT_EQ(read_file(leftover(next)), "left over");

    next = next_staging_sequence() + 1;
    for (std::uint64_t i = 0; i < 16; ++i) write_file(leftover(next + i), "left over");
    auto refused = save_document(request_for(folder.file("b.txt"), "new"));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, DocumentIoErrorKind::Other);
    EXPECT_EQ(refused.error().text, "Could not stage document");
    EXPECT_FALSE(std::filesystem::exists(folder.file("b.txt")));
    EXPECT_EQ(count_staging_files(folder.path()), 17);
}

TEST(SaveDocument, ABrokenGateRefusesEverySaveAfterIt) {
    TempFolder folder;
    // The gate stays broken for the life of the process, so a child breaks it.
    const int status = in_child([&] {
        try {
            DocumentWriteGateHold hold;
            throw std::runtime_error("a holder fails");
        } catch (const std::runtime_error&) {
        }
        for (int i = 0; i < 2; ++i) {
            auto saved = save_document(request_for(folder.file("a.txt"), "new"));
            if (saved) return 1;
            if (saved.error().kind != DocumentIoErrorKind::Other) return 2;
            if (saved.error().text != "Document write gate failed") return 3;
        }
        return std::filesystem::exists(folder.file("a.txt")) ? 4 : 0;
    });
    EXPECT_EQ(status, 0);
}

TEST(SaveDocument, ConcurrentSavesOfOneBaselineLetOneWin) {
    TempFolder folder;
    const std::string path = folder.file("a.txt");
    write_file(path, "old");
    std::vector<DocumentResult<DocumentSaveResult>> results;
    results.reserve(8);
    for (int i = 0; i < 8; ++i) results.emplace_back(fail(DocumentIoError{}));
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&, i] {
            auto request = request_for(path, "new " + std::to_string(i));
            request.expected_content = "old";
            results[i] = save_document(request);
        });
    }
    for (auto& thread : threads) thread.join();
    int saved = 0;
    for (const auto& result : results) {
        ASSERT_TRUE(result) << result.error().text;
        saved += std::holds_alternative<DocumentSaved>(*result) ? 1 : 0;
    }
    EXPECT_EQ(saved, 1);
    EXPECT_TRUE(read_file(path).starts_with("new "));
    EXPECT_EQ(count_staging_files(folder.path()), 0);
}

}  // namespace
}  // namespace ombly::project
