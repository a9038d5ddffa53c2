#include "document_file/document_read.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "document_file/read_document_bytes.h"
#include "test_files.h"

namespace ombly::project {
namespace {

using testing::TempFolder;
using testing::write_file;

constexpr std::string_view kEmptyIdentity = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

TEST(ReadDocumentBytes, MissingPathsAreAnOutcome) {
    TempFolder folder;
    for (const std::string& path : {folder.file("absent.txt"), folder.file("no/such/folder.txt")}) {
        auto read = read_document_bytes(path);
        ASSERT_TRUE(read) << read.error().text;
        EXPECT_FALSE(*read);
    }
}

TEST(ReadDocumentBytes, RefusesAnythingButOneRegularFile) {
    TempFolder folder;
    write_file(folder.file("a.txt"), "a");
    std::filesystem::create_symlink(folder.file("a.txt"), folder.file("link.txt"));
    std::filesystem::create_directory(folder.path() / "dir");
    write_file(folder.file("b.txt"), "b");
    std::filesystem::create_hard_link(folder.file("b.txt"), folder.file("b2.txt"));
    const std::pair<std::string, std::string_view> cases[] = {
        {folder.file("link.txt"), "Document must be a regular file, not a symbolic link"},
        {folder.file("dir"), "Document must be a regular file, not a symbolic link"},
        {folder.file("b.txt"), "Hard-linked documents require an explicit copy"},
    };
    for (const auto& [path, text] : cases) {
        auto read = read_document_bytes(path);
        ASSERT_FALSE(read) << path;
        EXPECT_EQ(read.error().kind, DocumentIoErrorKind::Unsupported);
        EXPECT_EQ(read.error().text, text);
    }
}

TEST(ReadDocumentBytes, ANameHoldingANulIsRefusedNotCutShort) {
    TempFolder folder;
    write_file(folder.file("a.txt"), "a");
    auto read = read_document_bytes(folder.file("a.txt") + std::string(1, '\0') + ".java");
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().os_error, EINVAL);
    EXPECT_EQ(read.error().text, "Invalid argument (os error 22)");
}

TEST(ReadDocumentBytes, TheLimitIsInclusive) {
    TempFolder folder;
    write_file(folder.file("limit.txt"), std::string(MAX_DOCUMENT_BYTES, 'a'));
    write_file(folder.file("over.txt"), std::string(MAX_DOCUMENT_BYTES + 1, 'a'));
    auto at_limit = read_document_bytes(folder.file("limit.txt"));
    ASSERT_TRUE(at_limit);
    EXPECT_EQ((*at_limit)->size(), MAX_DOCUMENT_BYTES);
    auto over = read_document_bytes(folder.file("over.txt"));
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error().kind, DocumentIoErrorKind::InvalidData);
    EXPECT_EQ(over.error().text, "Document exceeds the 32 MB editing limit");
}

TEST(ReadDocument, EmptyFileAndMarkedFile) {
    TempFolder folder;
    write_file(folder.file("empty.txt"), "");
    auto empty = read_document(folder.file("empty.txt"), std::nullopt);
    ASSERT_TRUE(empty && *empty);
    EXPECT_EQ((*empty)->content, "");
    EXPECT_EQ((*empty)->encoding, "UTF-8");
    EXPECT_EQ((*empty)->identity, kEmptyIdentity);

    write_file(folder.file("bom.txt"), "\xEF\xBB\xBFhello");
    auto detected = read_document(folder.file("bom.txt"), std::nullopt);
    auto requested = read_document(folder.file("bom.txt"), "utf8");
    ASSERT_TRUE(detected && *detected && requested && *requested);
    EXPECT_EQ((*detected)->encoding, "UTF-8 with BOM");
    EXPECT_EQ((*detected)->content, "hello");
    EXPECT_EQ((*requested)->encoding, "UTF-8");
    EXPECT_EQ((*requested)->content, "hello");
    EXPECT_EQ((*requested)->identity, (*detected)->identity);
    EXPECT_EQ((*detected)->identity, document_identity("\xEF\xBB\xBFhello"));
}

TEST(ReadDocument, RequestedLabelNeverFailsDecoding) {
    TempFolder folder;
    write_file(folder.file("bad.txt"), "a\xFF" "b");
    auto lossy = read_document(folder.file("bad.txt"), "UTF-8");
    ASSERT_TRUE(lossy && *lossy);
    EXPECT_EQ((*lossy)->content, "a\xEF\xBF\xBD" "b");
    auto detected = read_document(folder.file("bad.txt"), std::nullopt);
    ASSERT_FALSE(detected);
    EXPECT_EQ(detected.error().kind, DocumentIoErrorKind::InvalidData);
}

TEST(ReadDocumentChange, PollsByIdentity) {
    TempFolder folder;
    const std::string path = folder.file("a.txt");
    write_file(path, "\xFF\xFE");  // would not decode as UTF-8 if it were decoded
    const DocumentIdentity identity = document_identity("\xFF\xFE");
    auto unchanged = read_document_change(path, "no-such-label", identity);
    ASSERT_TRUE(unchanged);
    EXPECT_TRUE(std::holds_alternative<DocumentUnchanged>(*unchanged));

    std::string upper = identity;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto capital = read_document_change(path, std::nullopt, upper);
    ASSERT_TRUE(capital);
    EXPECT_TRUE(std::holds_alternative<DocumentChanged>(*capital));

    write_file(path, "\xEF\xBB\xBF");
    auto changed = read_document_change(path, std::nullopt, identity);
    ASSERT_TRUE(changed);
    ASSERT_TRUE(std::holds_alternative<DocumentChanged>(*changed));
    EXPECT_EQ(std::get<DocumentChanged>(*changed).document.encoding, "UTF-8 with BOM");

    auto missing = read_document_change(folder.file("gone.txt"), "no-such-label", identity);
    ASSERT_TRUE(missing);
    EXPECT_TRUE(std::holds_alternative<DocumentMissing>(*missing));
}

}  // namespace
}  // namespace ombly::project
