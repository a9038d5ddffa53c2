#include "platform/files/tree_copy.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <utility>

#include "platform/files/local_files.h"
#include "platform/files/path_calls.h"
#include "platform/process/system_text.h"

namespace ombly::platform::files {

namespace fs = std::filesystem;
namespace calls = platform::files;

namespace {

using FolderId = std::pair<dev_t, ino_t>;

Result<Ok, std::string> copy_file_replacing(const std::string& source, const std::string& destination) {
    std::error_code error;
    fs::copy_file(source, destination, fs::copy_options::overwrite_existing, error);
    if (error) return fail(system_error_text(error.value()));
    return Ok{};
}

// `open_folders` holds the folders on the way down from the top of the copy; meeting one of
// them again means a link loops back.
Result<Ok, std::string> copy_tree(const std::string& source, const std::string& destination,
                                  std::set<FolderId>& open_folders) {
    const auto info = calls::status_of(source);
    if (!info || !S_ISDIR(info->st_mode)) return copy_file_replacing(source, destination);
    const FolderId id{info->st_dev, info->st_ino};
    if (!open_folders.insert(id).second)
        return fail("Cannot copy " + source + ": a folder link leads back into the folder being copied");
    if (auto made = calls::make_directory(destination, 0777); !made) return fail(made.error().text());
    std::error_code error;
    fs::directory_iterator it(source, error);
    if (error) return fail(system_error_text(error.value()));
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error) return fail(system_error_text(error.value()));
        const std::string name = it->path().filename().string();
        auto copied = copy_tree((fs::path(source) / name).string(), (fs::path(destination) / name).string(), open_folders);
        if (!copied) return copied;
    }
    if (error) return fail(system_error_text(error.value()));
    open_folders.erase(id);
    return Ok{};
}

}  // namespace

Result<Ok, std::string> copy_path_recursive(const std::string& source, const std::string& destination) {
    // The copy hands these texts (and paths built on them) to std::filesystem.
    for (const std::string* path : {&source, &destination}) {
        if (auto checked = check_system_text(*path); !checked) return fail(checked.error().text());
    }
    std::set<FolderId> open_folders;
    return copy_tree(source, destination, open_folders);
}

bool is_same_or_inside(const std::string& inner, const std::string& outer) {
    if (!check_system_text(inner) || !check_system_text(outer)) return false;
    std::error_code error;
    const fs::path outer_real = fs::canonical(outer, error);
    if (error) return false;
    const fs::path inner_real = fs::weakly_canonical(inner, error);
    if (error) return false;
    auto o = outer_real.begin();
    auto i = inner_real.begin();
    for (; o != outer_real.end(); ++o, ++i)
        if (i == inner_real.end() || *i != *o) return false;
    return true;
}

}  // namespace ombly::platform::files
