// Legacy-encoded documents through the real read and save of files.
#include <gtest/gtest.h>

#include "document_file/document_read.h"
#include "document_file/save_document.h"
#include "test_files.h"

namespace ombly::project {
namespace {

using testing::read_file;
using testing::TempFolder;
using testing::write_file;

constexpr std::string_view kChineseUtf8 = "class \xE4\xB8\xAD\xE6\x96\x87 { /* \xE2\x82\xAC */ }\n";  // 中文, €
constexpr std::string_view kChineseGbk = "class \xD6\xD0\xCE\xC4 { /* \x80 */ }\n";

DocumentSnapshot read_snapshot(const std::string& path, const std::optional<std::string>& label) {
    auto read = read_document(path, label);
    EXPECT_TRUE(read && *read) << (read ? "missing" : read.error().text);
    return read && *read ? **read : DocumentSnapshot{};
}

TEST(LegacyDocumentFiles, AGbkFileIsDetectedAndReadInAnyOfItsNames) {
    TempFolder folder;
    const std::string path = folder.file("Main.java");
    write_file(path, std::string(kChineseGbk));
    for (const std::optional<std::string>& label : {std::optional<std::string>(), std::optional<std::string>(" CP936 ")}) {
        const DocumentSnapshot snapshot = read_snapshot(path, label);
        EXPECT_EQ(snapshot.encoding, "GBK");
        EXPECT_EQ(snapshot.content, kChineseUtf8);
        EXPECT_EQ(snapshot.identity, document_identity(kChineseGbk));
    }
    write_file(path, std::string(kChineseGbk) + "\x81\x30\x81\x30");  // U+0080: four bytes, beyond GBK
    EXPECT_EQ(read_snapshot(path, std::nullopt).encoding, "GB18030");
}

TEST(LegacyDocumentFiles, Windows1252TextReadsAsItselfOnlyWhenNamed) {
    TempFolder folder;
    const std::string path = folder.file("notes.txt");
    write_file(path, "caf\xE9");  // a lead byte at the end: not gb18030
    auto detected = read_document(path, std::nullopt);
    ASSERT_FALSE(detected);
    EXPECT_EQ(detected.error().text, "Document contains invalid bytes for the selected encoding");
    const DocumentSnapshot named = read_snapshot(path, "latin1");
    EXPECT_EQ(named.encoding, "Windows-1252");
    EXPECT_EQ(named.content, "caf\xC3\xA9");

    write_file(path, "\xE9l\xE8ve");  // "élève", whose bytes happen to pair up as GBK
    EXPECT_EQ(read_snapshot(path, std::nullopt).encoding, "GBK");
    EXPECT_EQ(read_snapshot(path, "Windows-1252").content, "\xC3\xA9l\xC3\xA8ve");
}

TEST(LegacyDocumentFiles, SavingInGbkWritesGbkAndReadsBack) {
    TempFolder folder;
    const std::string path = folder.file("Main.java");
    DocumentSaveRequest create;
    create.path = path;
    create.content = std::string(kChineseUtf8);
    create.encoding = "GBK";
    auto created = save_document(create);
    ASSERT_TRUE(created) << created.error().text;
    ASSERT_TRUE(std::holds_alternative<DocumentSaved>(*created));
    EXPECT_EQ(read_file(path), kChineseGbk);

    DocumentSaveRequest edit;
    edit.path = path;
    edit.content = "\xE4\xB8\xAD";
    edit.expected_content = std::string(kChineseUtf8);  // its baseline: the text encoded in GBK again
    edit.encoding = "gbk";
    auto edited = save_document(edit);
    ASSERT_TRUE(edited) << edited.error().text;
    ASSERT_TRUE(std::holds_alternative<DocumentSaved>(*edited));
    EXPECT_EQ(read_file(path), "\xD6\xD0");
    EXPECT_EQ(std::get<DocumentSaved>(*edited).identity, document_identity("\xD6\xD0"));
    EXPECT_EQ(read_snapshot(path, "GBK").content, "\xE4\xB8\xAD");
}

TEST(LegacyDocumentFiles, UnwritableCharactersFailTheSaveAndTouchNothing) {
    TempFolder folder;
    const std::string path = folder.file("Main.java");
    write_file(path, "\xD6\xD0");
    DocumentSaveRequest request;
    request.path = path;
    request.content = "\xE4\xB8\xAD \xF0\x9F\x98\x80";  // an emoji has no GBK bytes
    request.expected_content = "\xE4\xB8\xAD";
    request.encoding = "GBK";
    auto saved = save_document(request);
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().kind, DocumentIoErrorKind::InvalidData);
    EXPECT_EQ(saved.error().text, "Document contains characters unavailable in the selected encoding");
    EXPECT_EQ(read_file(path), "\xD6\xD0");

    request.encoding = "GB18030";  // which has them
    request.expected_encoding = "GBK";
    auto in_gb18030 = save_document(request);
    ASSERT_TRUE(in_gb18030) << in_gb18030.error().text;
    ASSERT_TRUE(std::holds_alternative<DocumentSaved>(*in_gb18030));
    EXPECT_EQ(read_file(path), "\xD6\xD0 \x94\x39\xFC\x36");
}

TEST(LegacyDocumentFiles, AConflictShowsTheFileInTheExpectedEncoding) {
    TempFolder folder;
    const std::string path = folder.file("Main.java");
    write_file(path, "\xCE\xC4");  // 文, written by someone else since the read
    DocumentSaveRequest request;
    request.path = path;
    request.content = "mine";
    request.expected_content = "\xE4\xB8\xAD";
    request.encoding = "GBK";
    auto saved = save_document(request);
    ASSERT_TRUE(saved) << saved.error().text;
    ASSERT_TRUE(std::holds_alternative<DocumentConflict>(*saved));
    EXPECT_EQ(std::get<DocumentConflict>(*saved).content, "\xE6\x96\x87");
    EXPECT_EQ(read_file(path), "\xCE\xC4");
}

}  // namespace
}  // namespace ombly::project
