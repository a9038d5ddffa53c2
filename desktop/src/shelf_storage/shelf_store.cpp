#include "shelf_storage/shelf_store.h"

#include <cerrno>
#include <system_error>

#include "platform/files/local_files.h"
#include "platform/files/path_calls.h"
#include "shelf_storage/shelf_root_key.h"

namespace ombly::desktop {

Result<ShelfStore, std::string> open_shelf_store(const std::filesystem::path& app_data, const std::string& root,
                                                 std::uint64_t limit) {
    auto key = shelf_root_key(root);
    if (!key) return fail(key.error());
    ShelfStore store{app_data / "git-shelves" / *key, limit};
    std::error_code error;
    std::filesystem::create_directories(store.folder, error);
    if (error) return fail(platform::files::system_error_text(error.value()));
    return store;
}

std::filesystem::path shelf_record_path(const ShelfStore& store, const std::string& id) {
    return store.folder / (id + ".json");
}

Status<std::string> delete_shelf(const ShelfStore& store, const std::optional<std::string>& id) {
    if (!id) return fail(std::string(kMissingShelfIdentity));
    if (!validate_shelf_identity(*id)) return fail(std::string(kInvalidShelfIdentity));
    if (auto removed = platform::files::remove_file(shelf_record_path(store, *id).string()); !removed)
        return fail(removed.error().text());
    return Ok{};
}

}  // namespace ombly::desktop
