#include "shelf_storage/shelf_root_key.h"

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "document_file/document_identity.h"
#include "platform/files/local_files.h"

namespace ombly::desktop {

namespace {

struct FreeDeleter {
    void operator()(char* text) const { std::free(text); }
};

// A NUL would end the path early and name another folder, so such a root is refused.
Result<std::string, std::string> canonical_root(const std::string& root) {
    if (root.find('\0') != std::string::npos) return fail(platform::files::system_error_text(EINVAL));
    std::unique_ptr<char, FreeDeleter> resolved(::realpath(root.c_str(), nullptr));
    if (!resolved) return fail(platform::files::system_error_text(errno));
    return std::string(resolved.get());
}

}  // namespace

Result<std::string, std::string> shelf_root_key(const std::string& root) {
    auto canonical = canonical_root(root);
    if (!canonical) return fail(canonical.error());
    // A document identity is the same digest: SHA-256 in lowercase hexadecimal.
    return project::document_identity(*canonical);
}

}  // namespace ombly::desktop
