#include "document_file/document_read.h"

#include "document_file/document_encoding.h"
#include "document_file/read_document_bytes.h"

namespace ombly::project {

DocumentResult<DocumentSnapshot> decode_document(std::string_view bytes, const std::optional<std::string>& label) {
    DocumentEncoding member{};
    std::optional<std::string> content;
    if (label) {
        auto parsed = parse_document_encoding(label);
        if (!parsed) return fail(std::move(parsed).error());
        member = *parsed;
        auto text = decode_document_text_lossy(member, bytes);
        if (!text) return fail(std::move(text).error());
        content = std::move(*text);
    } else {
        auto detected = detect_and_decode_document_text(bytes);
        if (!detected) return fail(std::move(detected).error());
        member = detected->encoding;
        content = std::move(detected->text);
    }
    return DocumentSnapshot{std::move(*content), std::string(document_encoding_label(member)), document_identity(bytes)};
}

DocumentResult<std::optional<DocumentSnapshot>> read_document(const std::string& path,
                                                              const std::optional<std::string>& label) {
    auto bytes = read_document_bytes(path);
    if (!bytes) return fail(std::move(bytes).error());
    if (!*bytes) return std::optional<DocumentSnapshot>();
    auto snapshot = decode_document(**bytes, label);
    if (!snapshot) return fail(std::move(snapshot).error());
    return std::optional<DocumentSnapshot>(std::move(*snapshot));
}

DocumentResult<DocumentChange> read_document_change(const std::string& path, const std::optional<std::string>& label,
                                                     const std::optional<std::string>& known_identity) {
    auto bytes = read_document_bytes(path);
    if (!bytes) return fail(std::move(bytes).error());
    if (!*bytes) return DocumentChange(DocumentMissing{});
    if (known_identity && *known_identity == document_identity(**bytes)) return DocumentChange(DocumentUnchanged{});
    auto snapshot = decode_document(**bytes, label);
    if (!snapshot) return fail(std::move(snapshot).error());
    return DocumentChange(DocumentChanged{std::move(*snapshot)});
}

}  // namespace ombly::project
