// The identity of a document: SHA-256 of its bytes exactly as stored, 64 lowercase hex digits.
#pragma once

#include <string>
#include <string_view>

struct evp_md_ctx_st;

namespace ombly::project {

using DocumentIdentity = std::string;

DocumentIdentity document_identity(std::string_view bytes);

// The identity of bytes that arrive in pieces.
class DocumentIdentityStream {
public:
    DocumentIdentityStream();
    ~DocumentIdentityStream();
    DocumentIdentityStream(const DocumentIdentityStream&) = delete;
    DocumentIdentityStream& operator=(const DocumentIdentityStream&) = delete;

    void add(std::string_view bytes);
    DocumentIdentity finish();

private:
    ::evp_md_ctx_st* context_;  // the hash state, owned
};

}  // namespace ombly::project
