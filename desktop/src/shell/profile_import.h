// The one-time import of the stable channel's profile into the development build's folders:
// the webview's local storage, the settings file and the Maven configuration files, through a
// staging folder and a marker that makes an interrupted import resume on the next start.
#pragma once

#include <filesystem>
#include <string>

#include "base/result.h"

namespace ombly::desktop {

inline constexpr std::string_view kDevelopmentIdentifier = "app.ombly.windows.dev";
inline constexpr std::string_view kStableIdentifier = "app.ombly.windows";

struct ProfileFolders {
    std::filesystem::path dev_local;    // the development build's local data folder
    std::filesystem::path dev_roaming;  // its application data folder
    std::filesystem::path stable_local;
    std::filesystem::path stable_roaming;
};

// The stable folders beside the development ones (last component replaced).
ProfileFolders profile_folders(const std::filesystem::path& dev_local, const std::filesystem::path& dev_roaming);

enum class ImportOutcome { Imported, NotImported };

// Runs the import (only for the development identifier). `stable_running` tells whether the
// stable channel is running now; a running stable channel fails the import.
Result<ImportOutcome, std::string> import_stable_profile(const std::string& identifier, const ProfileFolders& folders,
                                                         bool stable_running);

// The dialog text of a failed import.
std::string profile_import_failure_text(const std::string& error);

// The page script that clears the copied update-channel choices once.
std::string profile_import_bootstrap_script();

}  // namespace ombly::desktop
