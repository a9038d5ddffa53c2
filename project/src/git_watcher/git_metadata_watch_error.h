// The failure of a Git metadata watcher operation: the message the UI shows, and the
// watching facility's error behind it where there is one.
#pragma once

#include <optional>
#include <string>

#include "base/result.h"
#include "platform/watch/watch_error.h"

namespace ombly::project {

struct GitMetadataWatchError {
    std::string message;
    std::optional<platform::watch::WatchError> cause;

    static GitMetadataWatchError from_facility(platform::watch::WatchError error) {
        std::string text = error.text();
        return {std::move(text), std::move(error)};
    }
    const std::string& text() const { return message; }
};

using GitMetadataWatchStatus = Status<GitMetadataWatchError>;

}  // namespace ombly::project
