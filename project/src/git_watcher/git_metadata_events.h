// Turns what the watching facility reports into Git metadata changes: which reported paths
// matter to which registered repository, condensed into at most one change per batch.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "git_watcher/git_metadata_change.h"
#include "git_watcher/git_watch_registrations.h"
#include "platform/watch/debounced_watcher.h"

namespace ombly::project {

inline constexpr const char* kGitWatcherLog = "ombly_project::git_watcher";

// The change that `paths` make to the completed registrations, or nothing when no path counts.
std::optional<GitMetadataChange> classify_git_metadata_paths(
    const std::unordered_map<std::string, GitWatchRegistration>& registrations, const std::vector<std::string>& paths);

using GitMetadataReport = Result<std::vector<platform::watch::WatchEvent>, std::vector<platform::watch::WatchError>>;

// The facility's handler: classifies a batch under the registration lock and publishes its
// change after releasing it; logs the facility's errors and goes on watching.
void handle_git_metadata_events(const std::shared_ptr<GitWatchRegistrations>& registrations,
                                const GitMetadataPublisher& publisher, GitMetadataReport report);

// "<kind>: <message>: <path>", for the warning of a failed watch.
std::string describe_watch_error(const platform::watch::WatchError& error);

}  // namespace ombly::project
