// The shelves of one workspace root: one folder under "git-shelves" in the application data
// folder, one compact JSON file "<id>.json" per record. The store keeps nothing in memory,
// never rewrites a record and never removes one that a delete did not name. Failures are the
// message the UI shows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "base/result.h"
#include "json/value.h"
#include "shelf_storage/shelf_record.h"

namespace ombly::desktop {

struct ShelfStore {
    std::filesystem::path folder;
    std::uint64_t limit = kShelfStorageLimit;
};

// Finds the root's store and creates its folder with the parents.
Result<ShelfStore, std::string> open_shelf_store(const std::filesystem::path& app_data, const std::string& root,
                                                 std::uint64_t limit = kShelfStorageLimit);

std::filesystem::path shelf_record_path(const ShelfStore& store, const std::string& id);

// Every "*.json" file of the folder, checked, newest `createdAt` first, ties by `id`. The
// first file that fails a check fails the whole listing; nothing is repaired.
Result<json::Array, std::string> list_shelves(const ShelfStore& store);

// Writes a new record through a staging file; an existing record is never replaced, and a
// failed save leaves no staging file of its own behind. A null `entry` is absent.
Status<std::string> save_shelf(const ShelfStore& store, const json::Value* entry);

Status<std::string> delete_shelf(const ShelfStore& store, const std::optional<std::string>& id);

}  // namespace ombly::desktop
