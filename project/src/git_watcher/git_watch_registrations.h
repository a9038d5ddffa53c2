// The watches that windows hold on Git metadata, shared by the watcher's operations and the
// change handler on the watching thread.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "git/wire/watch_context.h"
#include "paths/window_keys.h"

namespace ombly::project {

struct GitWatchRegistration {
    std::string watch_id;
    std::optional<git::wire::GitWatchContext> context;  // none until the registration is completed
};

struct GitWatchRegistrations {
    std::mutex lock;  // taken after the watcher's state lock, never around a watch call
    std::unordered_map<std::string, GitWatchRegistration> by_key;
};

}  // namespace ombly::project
