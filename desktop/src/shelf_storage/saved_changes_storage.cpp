#include "shelf_storage/saved_changes_storage.h"

#include "shelf_storage/shelf_store.h"
#include "shell/blocking_job_answer.h"
#include "shell/command_arguments.h"

namespace ombly::desktop {

namespace {

Result<json::Value, std::string> null_or_error(const Status<std::string>& status) {
    if (!status) return fail(status.error());
    return json::Value();
}

void saved_changes_storage(CommandCall& call, const SavedChangesArgs& args) {
    const std::filesystem::path& app_data = call.shell.folders.data;
    if (app_data.empty()) return call.reject_message("The app data directory is unavailable");
    const ShelfStorageRequest request{args.root, args.operation, args.entry ? &*args.entry : nullptr, args.id};
    answer_value_from_blocking_job(call, [&] { return run_shelf_storage(app_data, request); });
}

}  // namespace

Result<json::Value, std::string> run_shelf_storage(const std::filesystem::path& app_data,
                                                   const ShelfStorageRequest& request, std::uint64_t limit) {
    auto store = open_shelf_store(app_data, request.root, limit);
    if (!store) return fail(store.error());
    if (request.operation == "list") {
        auto records = list_shelves(*store);
        if (!records) return fail(records.error());
        return json::Value(std::move(*records));
    }
    if (request.operation == "save") return null_or_error(save_shelf(*store, request.entry));
    if (request.operation == "delete") return null_or_error(delete_shelf(*store, request.id));
    return fail(std::string("Unsupported shelf storage operation"));
}

void add_shelf_storage_commands(UiCommandSurface& surface) {
    surface.add_body("saved_changes_storage", &saved_changes_storage);
}

}  // namespace ombly::desktop
