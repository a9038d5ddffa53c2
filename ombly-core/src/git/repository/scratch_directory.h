// A private scratch folder of one command: created 0700 under the temporary directory with a
// fresh name (an existing name is never reused), and removed with everything in it when its
// owner ends, on every path.
#pragma once

#include <string>
#include <string_view>

#include "diagnostics/core_events.h"
#include "platform/process/io_error.h"

namespace ombly::git::repository {

class ScratchDirectory {
public:
    // "<temp>/<prefix>-<pid>-<n>"; retries under a new name while the name exists. A failed
    // removal is recorded in `events`, which must outlive the folder.
    static platform::IoResult<ScratchDirectory> create(diagnostics::core_events::EventBuffer& events,
                                                       std::string_view prefix);

    ScratchDirectory(ScratchDirectory&& other) noexcept
        : events_(other.events_), path_(std::exchange(other.path_, std::string())) {}
    ScratchDirectory& operator=(ScratchDirectory&&) = delete;
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    // A failed removal is reported as "app.workspace.scratch_cleanup_failed".
    ~ScratchDirectory();

    const std::string& path() const { return path_; }

private:
    ScratchDirectory(diagnostics::core_events::EventBuffer& events, std::string path)
        : events_(&events), path_(std::move(path)) {}
    diagnostics::core_events::EventBuffer* events_;
    std::string path_;
};

// Writes a file of a scratch folder (readable by this user only), replacing an earlier one
// through the platform's atomic replacement; not flushed, as the folder lives for one command.
platform::IoStatus write_scratch_file(const std::string& path, std::string_view bytes);

}  // namespace ombly::git::repository
