// The sixteen document encodings, their labels, label parsing, detection and conversion.
// Text is held as UTF-8; conversions follow the WHATWG Encoding Standard.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "document_file/document_io_error.h"

namespace ombly::project {

enum class DocumentEncoding {
    Utf8,
    Utf8WithBom,
    Utf16LeWithBom,
    Utf16BeWithBom,
    Utf16Le,
    Utf16Be,
    Gbk,
    Gb18030,
    Big5,
    ShiftJis,
    EucJp,
    EucKr,
    Windows1250,
    Windows1251,
    Windows1252,
    Koi8R,
};

std::string_view document_encoding_label(DocumentEncoding encoding);

DocumentResult<DocumentEncoding> parse_document_encoding(const std::optional<std::string>& label);
DocumentResult<std::string> decode_document_text(DocumentEncoding encoding, std::string_view bytes);
DocumentResult<std::string> decode_document_text_lossy(DocumentEncoding encoding, std::string_view bytes);
DocumentResult<std::string> encode_document_text(DocumentEncoding encoding, std::string_view text);
DocumentResult<DocumentEncoding> detect_document_encoding(std::string_view bytes);

// Detection together with the strict decoding in the detected member: the same result as
// `detect_document_encoding` followed by `decode_document_text`, without decoding twice.
struct DetectedDocumentText {
    DocumentEncoding encoding;
    std::string text;
};
DocumentResult<DetectedDocumentText> detect_and_decode_document_text(std::string_view bytes);

}  // namespace ombly::project
