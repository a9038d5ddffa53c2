#include "json/writer.h"
#include "platform/files/file_status.h"
#include "platform/files/staged_creation.h"
#include "platform/system/this_process.h"
#include "shelf_storage/shelf_store.h"

namespace ombly::desktop {

namespace {

// Programs running side by side stage under different names through their process id.
std::filesystem::path staging_path(const ShelfStore& store, const std::string& id) {
    return store.folder / (id + "." + std::to_string(platform::system::current_process_id()) + ".tmp");
}

}  // namespace

Status<std::string> save_shelf(const ShelfStore& store, const json::Value* entry) {
    if (entry == nullptr || entry->is_null()) return fail(std::string("Missing shelf data"));
    if (auto valid = validate_shelf_record(*entry); !valid) return valid;
    const std::string& id = shelf_record_id(*entry);
    if (platform::files::link_status(shelf_record_path(store, id).string())) return fail(std::string("Shelf already exists"));
    auto bytes = json::write(*entry);
    if (!bytes) return fail(bytes.error().description);
    if (bytes->size() > store.limit) return fail(std::string("Shelf exceeds the storage limit"));
    return platform::files::create_through_staging(staging_path(store, id).string(),
                                                  shelf_record_path(store, id).string(), *bytes);
}

}  // namespace ombly::desktop
