#include "git_watcher/git_watch_registrations.h"

namespace ombly::project {

std::string_view window_label_of(std::string_view key) { return key.substr(0, key.find('\0')); }

}  // namespace ombly::project
