#include "document/document_json.h"

#include <gtest/gtest.h>

#include "json/writer.h"

namespace ombly::desktop {
namespace {

using project::DocumentIoError;
using project::DocumentIoErrorKind;

std::string text_of(const json::Value& value) { return json::write(value).value(); }

TEST(DocumentJson, EachErrorKindHasItsCodeAndTheErrorTextAsDetails) {
    const std::pair<DocumentIoErrorKind, std::string_view> cases[] = {
        {DocumentIoErrorKind::Unsupported, "DOCUMENT_UNSUPPORTED"},
        {DocumentIoErrorKind::InvalidData, "DOCUMENT_INVALID_TEXT"},
        {DocumentIoErrorKind::PermissionDenied, "DOCUMENT_PERMISSION_DENIED"},
        {DocumentIoErrorKind::NotFound, "DOCUMENT_IO_FAILED"},
        {DocumentIoErrorKind::InvalidInput, "DOCUMENT_IO_FAILED"},
        {DocumentIoErrorKind::Other, "DOCUMENT_IO_FAILED"},
    };
    for (const auto& [kind, code] : cases) {
        const DocumentCommandError error = document_error_from_io(DocumentIoError::make(kind, "why"));
        EXPECT_EQ(error.code, code);
        EXPECT_EQ(error.details, "why");
    }
    EXPECT_EQ(text_of(encode_command_error(document_error_from_io(
                  DocumentIoError::make(DocumentIoErrorKind::InvalidInput, "Unsupported document encoding")))),
              R"({"code":"DOCUMENT_IO_FAILED","message":"The file could not be accessed. Check its location and retry.",)"
              R"("details":"Unsupported document encoding"})");
    EXPECT_EQ(document_worker_failed("cancelled").message, "The file operation did not complete. Retry the operation.");
}

TEST(DocumentJson, ResultsKeepTheirKeyOrder) {
    const project::DocumentSnapshot snapshot{"text", "UTF-8", "ab"};
    EXPECT_EQ(text_of(encode_document_change(project::DocumentChange(project::DocumentUnchanged{}))),
              R"({"status":"unchanged"})");
    EXPECT_EQ(text_of(encode_document_change(project::DocumentChange(project::DocumentMissing{}))),
              R"({"status":"missing"})");
    EXPECT_EQ(text_of(encode_document_change(project::DocumentChange(project::DocumentChanged{snapshot}))),
              R"({"status":"changed","document":{"content":"text","encoding":"UTF-8","identity":"ab"}})");
    EXPECT_EQ(text_of(encode_document_save_result(project::DocumentSaveResult(project::DocumentSaved{"cd"}))),
              R"({"status":"saved","identity":"cd"})");
    EXPECT_EQ(text_of(encode_document_save_result(project::DocumentSaveResult(project::DocumentConflict{}))),
              R"({"status":"conflict","content":null,"identity":null})");
    EXPECT_EQ(text_of(encode_document_save_result(project::DocumentSaveResult(project::DocumentConflict{std::nullopt, "ef"}))),
              R"({"status":"conflict","content":null,"identity":"ef"})");
}

}  // namespace
}  // namespace ombly::desktop
