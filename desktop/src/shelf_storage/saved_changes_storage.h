// The UI command `saved_changes_storage`: lists, saves and deletes the shelves of one
// workspace root. Its failures are one plain message string.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "base/result.h"
#include "json/value.h"
#include "shelf_storage/shelf_record.h"
#include "shell/ui_command_surface.h"

namespace ombly::desktop {

struct ShelfStorageRequest {
    std::string root;
    std::string operation;  // "list", "save" or "delete"
    const json::Value* entry = nullptr;
    std::optional<std::string> id;
};

// The command's work off the UI task: finds and creates the root's store first, so a root
// that cannot be resolved fails whatever the operation; then runs the operation. "list"
// answers the records, "save" and "delete" null.
Result<json::Value, std::string> run_shelf_storage(const std::filesystem::path& app_data,
                                                   const ShelfStorageRequest& request,
                                                   std::uint64_t limit = kShelfStorageLimit);

void add_shelf_storage_commands(UiCommandSurface& surface);

}  // namespace ombly::desktop
