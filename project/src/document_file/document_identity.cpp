#include "document_file/document_identity.h"

#include <openssl/evp.h>

namespace ombly::project {

namespace {

DocumentIdentity hex_of(const unsigned char* digest, unsigned int length) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(2 * length);
    for (unsigned int i = 0; i < length; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

}  // namespace

DocumentIdentity document_identity(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    return hex_of(digest, length);
}

DocumentIdentityStream::DocumentIdentityStream() : context_(EVP_MD_CTX_new()) {
    EVP_DigestInit_ex(context_, EVP_sha256(), nullptr);
}

DocumentIdentityStream::~DocumentIdentityStream() { EVP_MD_CTX_free(context_); }

void DocumentIdentityStream::add(std::string_view bytes) { EVP_DigestUpdate(context_, bytes.data(), bytes.size()); }

DocumentIdentity DocumentIdentityStream::finish() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(context_, digest, &length);
    return hex_of(digest, length);
}

}  // namespace ombly::project
