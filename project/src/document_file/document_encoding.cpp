#include "document_file/document_encoding.h"

#include <array>
#include <cstdint>
#include <utility>

#include "base/text/ascii_case.h"
#include "base/text/trim.h"
#include "document_file/legacy_encodings/gb18030_codec.h"
#include "document_file/legacy_encodings/legacy_encoding.h"
#include "document_file/unicode_transcode.h"

namespace ombly::project {

namespace {

using legacy::LegacyEncoding;

struct EncodingRow {
    DocumentEncoding member;
    std::string_view label;
    std::string_view mark;  // dropped when reading, if present
    bool writes_mark;
    std::optional<LegacyEncoding> legacy;  // none for the Unicode members
    std::array<std::string_view, 4> forms;
};

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kLeMark = "\xFF\xFE";
constexpr std::string_view kBeMark = "\xFE\xFF";
constexpr std::nullopt_t kUnicode = std::nullopt;

constexpr std::array<EncodingRow, 16> kEncodings{{
    {DocumentEncoding::Utf8, "UTF-8", kUtf8Mark, false, kUnicode, {"utf-8", "utf8"}},
    {DocumentEncoding::Utf8WithBom, "UTF-8 with BOM", kUtf8Mark, true, kUnicode, {"utf-8 with bom", "utf-8-bom", "utf8-bom"}},
    {DocumentEncoding::Utf16LeWithBom, "UTF-16 LE with BOM", kLeMark, true, kUnicode, {"utf-16 le with bom", "utf-16le-bom", "utf16le-bom"}},
    {DocumentEncoding::Utf16BeWithBom, "UTF-16 BE with BOM", kBeMark, true, kUnicode, {"utf-16 be with bom", "utf-16be-bom", "utf16be-bom"}},
    {DocumentEncoding::Utf16Le, "UTF-16 LE", "", false, kUnicode, {"utf-16 le", "utf-16le", "utf16le"}},
    {DocumentEncoding::Utf16Be, "UTF-16 BE", "", false, kUnicode, {"utf-16 be", "utf-16be", "utf16be"}},
    {DocumentEncoding::Gbk, "GBK", "", false, LegacyEncoding::Gbk, {"gbk", "cp936"}},
    {DocumentEncoding::Gb18030, "GB18030", "", false, LegacyEncoding::Gb18030, {"gb18030"}},
    {DocumentEncoding::Big5, "Big5", "", false, LegacyEncoding::Big5, {"big5", "cp950"}},
    {DocumentEncoding::ShiftJis, "Shift JIS", "", false, LegacyEncoding::ShiftJis, {"shift jis", "shift-jis", "shift_jis"}},
    {DocumentEncoding::EucJp, "EUC-JP", "", false, LegacyEncoding::EucJp, {"euc-jp", "eucjp"}},
    {DocumentEncoding::EucKr, "EUC-KR", "", false, LegacyEncoding::EucKr, {"euc-kr", "euckr", "cp949"}},
    {DocumentEncoding::Windows1250, "Windows-1250", "", false, LegacyEncoding::Windows1250, {"windows-1250", "cp1250"}},
    {DocumentEncoding::Windows1251, "Windows-1251", "", false, LegacyEncoding::Windows1251, {"windows-1251", "cp1251"}},
    {DocumentEncoding::Windows1252, "Windows-1252", "", false, LegacyEncoding::Windows1252, {"windows-1252", "cp1252", "latin1", "iso-8859-1"}},
    {DocumentEncoding::Koi8R, "KOI8-R", "", false, LegacyEncoding::Koi8R, {"koi8-r", "koi8r"}},
}};

const EncodingRow& row_of(DocumentEncoding encoding) { return kEncodings[static_cast<std::size_t>(encoding)]; }

DocumentIoError invalid_bytes() {
    return DocumentIoError::make(DocumentIoErrorKind::InvalidData,
                                 "Document contains invalid bytes for the selected encoding");
}

DocumentIoError unencodable() {
    return DocumentIoError::make(DocumentIoErrorKind::InvalidData,
                                 "Document contains characters unavailable in the selected encoding");
}

bool is_utf16(DocumentEncoding e, bool& big_endian) {
    big_endian = e == DocumentEncoding::Utf16Be || e == DocumentEncoding::Utf16BeWithBom;
    return big_endian || e == DocumentEncoding::Utf16Le || e == DocumentEncoding::Utf16LeWithBom;
}

bool is_utf8(DocumentEncoding e) { return e == DocumentEncoding::Utf8 || e == DocumentEncoding::Utf8WithBom; }

std::string_view without_mark(DocumentEncoding encoding, std::string_view bytes) {
    const std::string_view mark = row_of(encoding).mark;
    if (!mark.empty() && bytes.starts_with(mark)) bytes.remove_prefix(mark.size());
    return bytes;
}

DocumentResult<std::string> decode(DocumentEncoding encoding, std::string_view bytes, bool strict) {
    bytes = without_mark(encoding, bytes);
    bool big_endian = false;
    std::optional<std::string> text;
    if (is_utf8(encoding)) {
        text = transcode::utf8_to_utf8(bytes, strict);
    } else if (is_utf16(encoding, big_endian)) {
        text = transcode::utf16_to_utf8(bytes, big_endian, strict);
    } else {
        text = legacy::decode_legacy(*row_of(encoding).legacy, bytes, strict);
    }
    if (!text) return fail(invalid_bytes());
    return std::move(*text);
}

std::optional<DocumentEncoding> encoding_of_mark(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Mark)) return DocumentEncoding::Utf8WithBom;
    if (bytes.starts_with(kLeMark) && !bytes.starts_with(std::string_view("\xFF\xFE\0\0", 4))) {
        return DocumentEncoding::Utf16LeWithBom;
    }
    if (bytes.starts_with(kBeMark)) return DocumentEncoding::Utf16BeWithBom;
    return std::nullopt;
}

// Detection decodes anyway to choose between UTF-8, GBK and GB18030, so the text of that
// trial is kept for a caller that wants it (`with_text`) and dropped otherwise.
DocumentResult<DetectedDocumentText> detect_and_decode(std::string_view bytes, bool with_text) {
    if (const std::optional<DocumentEncoding> marked = encoding_of_mark(bytes)) {
        if (!with_text) return DetectedDocumentText{*marked, {}};
        auto text = decode(*marked, bytes, true);
        if (!text) return fail(std::move(text).error());
        return DetectedDocumentText{*marked, std::move(*text)};
    }
    if (transcode::is_utf8(bytes)) {
        return DetectedDocumentText{DocumentEncoding::Utf8, with_text ? std::string(bytes) : std::string()};
    }
    std::optional<legacy::Gb18030Trial> trial = legacy::decode_gb18030_trial(bytes);
    if (!trial) return fail(invalid_bytes());
    const DocumentEncoding member = trial->gbk_encodes_all ? DocumentEncoding::Gbk : DocumentEncoding::Gb18030;
    return DetectedDocumentText{member, with_text ? std::move(trial->text) : std::string()};
}

}  // namespace

std::string_view document_encoding_label(DocumentEncoding encoding) { return row_of(encoding).label; }

DocumentResult<DocumentEncoding> parse_document_encoding(const std::optional<std::string>& label) {
    if (!label) return DocumentEncoding::Utf8;
    const std::string folded = text::to_ascii_lower(text::trim_unicode_white_space(*label));
    if (!folded.empty()) {
        for (const EncodingRow& row : kEncodings) {
            for (std::string_view form : row.forms) {
                if (!form.empty() && form == folded) return row.member;
            }
        }
    }
    return fail(DocumentIoError::make(DocumentIoErrorKind::InvalidInput, "Unsupported document encoding"));
}

DocumentResult<std::string> decode_document_text(DocumentEncoding encoding, std::string_view bytes) {
    return decode(encoding, bytes, true);
}

DocumentResult<std::string> decode_document_text_lossy(DocumentEncoding encoding, std::string_view bytes) {
    return decode(encoding, bytes, false);
}

DocumentResult<std::string> encode_document_text(DocumentEncoding encoding, std::string_view text) {
    const EncodingRow& row = row_of(encoding);
    std::string out(row.writes_mark ? row.mark : std::string_view());
    bool big_endian = false;
    if (is_utf8(encoding)) {
        out.append(text);
        return out;
    }
    if (is_utf16(encoding, big_endian)) {
        std::optional<std::string> units = transcode::utf8_to_utf16(text, big_endian);
        if (!units) return fail(invalid_bytes());
        out.append(*units);
        return out;
    }
    std::optional<std::string> encoded = legacy::encode_legacy(*row.legacy, text);
    if (!encoded) return fail(unencodable());
    return std::move(*encoded);
}

DocumentResult<DocumentEncoding> detect_document_encoding(std::string_view bytes) {
    auto detected = detect_and_decode(bytes, false);
    if (!detected) return fail(std::move(detected).error());
    return detected->encoding;
}

DocumentResult<DetectedDocumentText> detect_and_decode_document_text(std::string_view bytes) {
    return detect_and_decode(bytes, true);
}

}  // namespace ombly::project
