#include "shell/profile_import.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "json/reader.h"
#include "logging/file_io.h"
#include "platform/files/file_status.h"
#include "platform/files/open_file.h"

namespace ombly::desktop {

namespace fs = std::filesystem;

namespace {

const std::string kMarker = ".stable-profile-import-v1";
const std::string kStaging = ".stable-profile-import-v1-staging";
const std::string kTempSuffix = ".import-tmp";
const std::string kReparse = "Profile migration does not follow reparse points";
// Where the webview keeps the page's local storage, relative to the local data folder.
const fs::path kLocalStorage = fs::path("webview") / "localstorage";

using Step = Status<std::string>;

std::string system_error(const fs::path& path, int code) {
    return path.string() + ": " + std::strerror(code) + " (os error " + std::to_string(code) + ")";
}

std::string system_error(const fs::path& path, const platform::IoError& error) {
    return system_error(path, platform::error_number(error));
}

platform::IoResult<platform::files::FileStatus> link_status(const fs::path& path) {
    return platform::files::link_status(path.string());
}

// Links are never followed: a link anywhere on the copied paths fails the import.
Step ensure_not_link(const fs::path& path) {
    const auto info = link_status(path);
    if (!info) {
        if (info.error().os_code == ENOENT) return Ok{};
        return fail(system_error(path, info.error()));
    }
    if (info->is_symlink()) return fail(kReparse);
    return Ok{};
}

Step refuse_link(const fs::path& path) {
    const auto info = link_status(path);
    if (!info) return fail(system_error(path, info.error()));
    if (info->is_symlink()) return fail(kReparse);
    return Ok{};
}

Result<std::string, std::string> read_all(const fs::path& path) {
    namespace pfs = platform::files;
    if (auto checked = refuse_link(path); !checked) return fail(checked.error());
    auto file = pfs::OpenFile::open(path.string(), pfs::OpenMode::ReadNoFinalLink);
    if (!file) return fail(system_error(path, file.error()));
    std::string out;
    char buffer[65536];
    for (;;) {
        const auto got = file->read(buffer, sizeof buffer);
        if (!got) return fail(system_error(path, got.error()));
        if (*got == 0) break;
        out.append(buffer, *got);
    }
    return out;
}

// The platform's atomic replacement: a crash leaves the old contents or the new ones.
Step write_file_via_temp(const fs::path& target, const std::string& bytes) {
    if (auto checked = ensure_not_link(target); !checked) return checked;
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    if (error) return fail(system_error(target.parent_path(), error.value()));
    if (target.filename().empty()) return fail(std::string("Missing migration filename"));
    if (const int failed = logging::replace_contents_durably(target, bytes)) return fail(system_error(target, failed));
    return Ok{};
}

// What an interrupted write of the marker may leave beside it: the staging file of this
// program's earlier writes, or of the atomic replacement.
bool is_marker_leftover(const std::string& name) {
    if (name == kMarker + kTempSuffix) return true;
    const std::string prefix = "." + kMarker + ".ombly-";
    return name.size() > prefix.size() + 4 && name.compare(0, prefix.size(), prefix) == 0 &&
           name.compare(name.size() - 4, 4, ".tmp") == 0;
}

Step copy_tree(const fs::path& source, const fs::path& destination, bool skip_lock_files) {
    const auto info = link_status(source);
    if (!info) return fail(system_error(source, info.error()));
    if (info->is_symlink()) return fail(kReparse);
    if (auto checked = ensure_not_link(destination); !checked) return checked;
    if (info->is_directory()) {
        std::error_code error;
        fs::create_directories(destination, error);
        if (error) return fail(system_error(destination, error.value()));
        std::vector<fs::path> entries;
        for (fs::directory_iterator it(source, error), end; !error && it != end; it.increment(error))
            entries.push_back(it->path());
        if (error) return fail(system_error(source, error.value()));
        for (const fs::path& entry : entries) {
            const std::string name = entry.filename().string();
            if (skip_lock_files && (name == "LOG" || name == "LOG.old" || name == "LOCK")) continue;
            if (auto copied = copy_tree(entry, destination / entry.filename(), skip_lock_files); !copied) return copied;
        }
        return Ok{};
    }
    auto bytes = read_all(source);
    if (!bytes) return fail(bytes.error());
    return write_file_via_temp(destination, *bytes);
}

Result<bool, std::string> has_profile_entries(const fs::path& folder) {
    const auto info = link_status(folder);
    if (!info) {
        if (info.error().os_code == ENOENT) return false;
        return fail(system_error(folder, info.error()));
    }
    if (info->is_symlink()) return fail(kReparse);
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (!is_marker_leftover(it->path().filename().string())) return true;
    if (error) return fail(system_error(folder, error.value()));
    return false;
}

bool exists_no_follow(const fs::path& path) { return link_status(path).ok(); }

Result<bool, std::string> stage(const ProfileFolders& folders, const fs::path& staging) {
    bool copied = false;
    for (const fs::path& p : {folders.stable_local, folders.stable_roaming})
        if (auto checked = ensure_not_link(p); !checked) return fail(checked.error());
    if (exists_no_follow(staging)) {
        if (auto checked = refuse_link(staging); !checked) return fail(checked.error());
        std::error_code error;
        fs::remove_all(staging, error);
        if (error) return fail(system_error(staging, error.value()));
    }
    std::error_code error;
    fs::create_directories(staging, error);
    if (error) return fail(system_error(staging, error.value()));

    fs::path storage = folders.stable_local;
    for (const auto& part : kLocalStorage) {
        storage /= part;
        if (auto checked = ensure_not_link(storage); !checked) return fail(checked.error());
    }
    if (exists_no_follow(storage)) {
        if (auto done = copy_tree(storage, staging / "local" / kLocalStorage, true); !done) return fail(done.error());
        copied = true;
    }
    const fs::path settings = folders.stable_roaming / "settings.json";
    if (exists_no_follow(settings)) {
        auto bytes = read_all(settings);
        if (!bytes) return fail(bytes.error());
        auto parsed = json::parse(*bytes);
        if (!parsed) return fail(parsed.error().text());
        if (!parsed->is_object()) return fail(std::string("Invalid Stable settings"));
        if (auto done = write_file_via_temp(staging / "data" / "settings.json", *bytes); !done) return fail(done.error());
        copied = true;
    }
    const fs::path maven = folders.stable_roaming / "maven";
    if (exists_no_follow(maven)) {
        if (auto checked = refuse_link(maven); !checked) return fail(checked.error());
        std::vector<fs::path> entries;
        for (fs::directory_iterator it(maven, error), end; !error && it != end; it.increment(error))
            entries.push_back(it->path());
        if (error) return fail(system_error(maven, error.value()));
        for (const fs::path& entry : entries) {
            if (entry.extension() != ".json") continue;
            auto bytes = read_all(entry);
            if (!bytes) return fail(bytes.error());
            if (const auto info = link_status(entry); info && info->is_directory())
                return fail(system_error(entry, EISDIR));
            if (auto parsed = json::parse(*bytes); !parsed) return fail(parsed.error().text());
            if (auto done = write_file_via_temp(staging / "data" / "maven" / entry.filename(), *bytes); !done)
                return fail(done.error());
            copied = true;
        }
    }
    if (auto done = write_file_via_temp(staging / "ready", copied ? "imported" : "fresh"); !done)
        return fail(done.error());
    return copied;
}

}  // namespace

ProfileFolders profile_folders(const fs::path& dev_local, const fs::path& dev_roaming) {
    return {dev_local, dev_roaming, dev_local.parent_path() / std::string(kStableIdentifier),
            dev_roaming.parent_path() / std::string(kStableIdentifier)};
}

Result<ImportOutcome, std::string> import_stable_profile(const std::string& identifier, const ProfileFolders& folders,
                                                         bool stable_running) {
    if (identifier != kDevelopmentIdentifier) return ImportOutcome::NotImported;
    const fs::path marker = folders.dev_local / kMarker;
    for (const fs::path& p : {folders.dev_local, folders.dev_roaming, marker})
        if (auto checked = ensure_not_link(p); !checked) return fail(checked.error());
    std::error_code error;
    if (!exists_no_follow(marker)) {
        auto local = has_profile_entries(folders.dev_local);
        if (!local) return fail(local.error());
        bool in_use = *local;
        if (!in_use) {
            auto roaming = has_profile_entries(folders.dev_roaming);
            if (!roaming) return fail(roaming.error());
            in_use = *roaming;
        }
        if (in_use) {
            if (auto done = write_file_via_temp(marker, "existing"); !done) return fail(done.error());
            return ImportOutcome::NotImported;
        }
    } else {
        auto state = read_all(marker);
        if (!state) return fail(state.error());
        if (*state == "imported") return ImportOutcome::Imported;
        if (*state == "existing" || *state == "fresh") return ImportOutcome::NotImported;
        if (*state != "pending") return fail(std::string("Invalid profile migration marker"));
    }
    if (auto done = write_file_via_temp(marker, "pending"); !done) return fail(done.error());
    const fs::path staging = folders.dev_local / kStaging;
    if (auto checked = ensure_not_link(staging); !checked) return fail(checked.error());
    if (!exists_no_follow(staging / "ready")) {
        // A running stable channel may be writing its local storage right now.
        if (stable_running) return fail(std::string("Ombly (Stable) is running."));
        if (auto staged = stage(folders, staging); !staged) return fail(staged.error());
    }
    auto outcome = read_all(staging / "ready");
    if (!outcome) return fail(outcome.error());
    if (*outcome != "imported" && *outcome != "fresh")
        return fail(std::string("Invalid staged profile migration outcome"));
    if (exists_no_follow(staging / "local"))
        if (auto done = copy_tree(staging / "local", folders.dev_local, false); !done) return fail(done.error());
    if (exists_no_follow(staging / "data"))
        if (auto done = copy_tree(staging / "data", folders.dev_roaming, false); !done) return fail(done.error());
    if (auto done = write_file_via_temp(marker, *outcome); !done) return fail(done.error());
    fs::remove_all(staging, error);
    return *outcome == "imported" ? ImportOutcome::Imported : ImportOutcome::NotImported;
}

std::string profile_import_failure_text(const std::string& error) {
    return "Could not copy your Stable settings and workspaces. Close Stable and restart Ombly-Dev to try again. "
           "Your original data has been preserved.\n\n" +
           error;
}

std::string profile_import_bootstrap_script() {
    return R"JS((() => {
  const own = location.origin === 'ombly://localhost' || location.href.startsWith('ombly://localhost/') ||
    location.origin === 'http://127.0.0.1:1420';
  if (!own) return;
  try {
    if (localStorage.getItem('ombly-dev-stable-import-v1') !== null) return;
    localStorage.removeItem('ombly-update-channel');
    localStorage.removeItem('ombly-update-preferences');
    localStorage.setItem('ombly-dev-stable-import-v1', 'complete');
  } catch (error) { /* storage unavailable */ }
})();)JS";
}

}  // namespace ombly::desktop
