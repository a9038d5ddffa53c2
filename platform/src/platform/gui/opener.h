// Opening URLs and files with the user's default application (xdg-open), and the environment
// every child of the IDE starts with.
#pragma once

#include <string>
#include <vector>

#include "base/result.h"

namespace ombly::gui {

// The current environment without the askpass variables ("OMBLY_GIT_ASKPASS_*"), which only
// the askpass exchange of one Git process may see.
std::vector<std::string> child_environment();

// Opens `url` in the default application. Fails when no opener could be started.
Status<std::string> open_url(const std::string& url);

// Opens a local file or folder. Executables and desktop entries are refused: opening them
// would run them.
Status<std::string> open_path(const std::string& path);

// Opens a "file://" URL of a document (an HTML preview) in the default application.
Status<std::string> open_file_url(const std::string& url);

// Shows the folder that holds `path` in the file manager.
Status<std::string> reveal_in_folder(const std::string& path);

// True for files that opening would run: executable files and desktop entries.
bool is_runnable_file(const std::string& path);

}  // namespace ombly::gui
