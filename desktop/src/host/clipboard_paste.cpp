#include "host/clipboard_paste.h"

#include <mutex>

#include "platform/files/file_status.h"
#include "platform/files/tree_copy.h"
#include "shell/shell_commands.h"

namespace ombly::desktop {

namespace {

std::mutex paste_lock;

bool exists(const std::string& path) { return platform::files::file_status(path).ok(); }

bool is_directory(const std::string& path) {
    const auto info = platform::files::file_status(path);
    return info && info->is_directory();
}

std::string joined(const std::string& target, const std::string& name) {
    return !target.empty() && target.back() == '/' ? target + name : target + "/" + name;
}

// The last component, a trailing separator ignored; none for a root or "..".
std::optional<std::string> final_component(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const auto slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || name == ".." || name == ".") return std::nullopt;
    return name;
}

}  // namespace

json::Value pasted_entries_json(const std::vector<PastedEntry>& entries) {
    json::Array out;
    for (const PastedEntry& entry : entries) {
        json::Object object;
        object.append_new("source_path", entry.source_path);
        object.append_new("destination_path", entry.destination_path);
        object.append_new("is_dir", entry.is_dir);
        out.emplace_back(std::move(object));
    }
    return json::Value(std::move(out));
}

std::string free_destination(const std::string& target, const std::string& name) {
    std::string candidate = joined(target, name);
    if (!exists(candidate)) return candidate;
    const auto dot = name.rfind('.');
    const bool has_extension = dot != std::string::npos && dot != 0;
    const std::string stem = has_extension ? name.substr(0, dot) : name;
    const std::string extension = has_extension ? name.substr(dot) : std::string();
    for (std::uint64_t n = 1;; ++n) {
        const std::string suffix = n == 1 ? " copy" : " copy " + std::to_string(n);
        candidate = joined(target, stem + suffix + extension);
        if (!exists(candidate)) return candidate;
    }
}

Result<std::vector<PastedEntry>, std::string> paste_file_clipboard(FileClipboard& clipboard, const std::string& target,
                                                                   const std::function<void()>& cleared) {
    std::lock_guard lock(paste_lock);
    if (!is_directory(target)) return fail(std::string("Clipboard target must be an existing directory"));
    ClipboardSnapshot snapshot = clipboard.get();
    if (!snapshot) return fail(std::string("File clipboard is empty"));

    std::vector<PastedEntry> pasted;
    for (const ClipboardEntry& entry : snapshot->entries) {
        auto name = final_component(entry.path);
        if (!name) return fail(std::string("Clipboard source requires a file name"));
        const std::string destination = free_destination(target, *name);
        if (snapshot->operation == ClipboardOperation::Cut) {
            if (auto moved = move_path_without_replace(entry.path, destination); !moved) return fail(moved.error());
        } else {
            // A folder copied into itself would meet its own copy while walking.
            if (platform::files::is_same_or_inside(target, entry.path) && is_directory(entry.path))
                return fail("Cannot copy the folder " + entry.path + " into itself");
            if (auto copied = platform::files::copy_path_recursive(entry.path, destination); !copied)
                return fail(copied.error());
        }
        pasted.push_back({entry.path, destination, entry.is_dir});
    }
    if (snapshot->operation == ClipboardOperation::Cut) clipboard.clear_if_still(snapshot, cleared);
    return pasted;
}

}  // namespace ombly::desktop
