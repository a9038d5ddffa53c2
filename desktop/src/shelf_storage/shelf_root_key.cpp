#include "shelf_storage/shelf_root_key.h"


#include "document_file/document_identity.h"
#include "platform/files/local_files.h"
#include "platform/files/path_calls.h"

namespace ombly::desktop {

namespace {

Result<std::string, std::string> canonical_root(const std::string& root) {
    auto resolved = platform::files::real_path(root);
    if (!resolved) return fail(platform::files::system_error_text(platform::error_number(resolved.error())));
    return std::move(resolved).value();
}

}  // namespace

Result<std::string, std::string> shelf_root_key(const std::string& root) {
    auto canonical = canonical_root(root);
    if (!canonical) return fail(canonical.error());
    // A document identity is the same digest: SHA-256 in lowercase hexadecimal.
    return project::document_identity(*canonical);
}

}  // namespace ombly::desktop
