// The per-user folders that the desktop conventions of this system name: home, settings,
// data and temporary files.
#pragma once

#include <optional>
#include <string>

namespace ombly::platform::system {

// The user's home folder as the environment names it; none when it does not.
std::optional<std::string> home_folder();
// Where programs keep the user's settings; an absolute folder named by the environment, else
// ".config" in the home folder ("/" when there is no home folder).
std::string user_settings_folder();
// Where programs keep the user's data files; likewise, else ".local/share" in the home folder.
std::string user_data_folder();
// The folder for temporary files; an absolute folder named by the environment, else "/tmp".
std::string temporary_folder();

}  // namespace ombly::platform::system
