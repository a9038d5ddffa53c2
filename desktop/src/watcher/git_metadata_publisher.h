// How a Git metadata change reaches the workbench: indexing refreshes of the workspaces in or
// around the changed repositories, then "git-metadata-changed" to every window.
#pragma once

#include <string>

#include "base/result.h"
#include "git_watcher/git_metadata_change.h"
#include "platform/gui/application.h"
#include "shell/core_host.h"

namespace ombly::desktop {

// {"repositoryRoots":[...],"metadataLinkChanged":..,"indexOnly":..}; fails when a root is not
// valid UTF-8.
Result<std::string, std::string> git_metadata_change_payload(const project::GitMetadataChange& change);

// Runs on the watching thread; the refreshes go to `host`'s core. A payload or emission failure
// has no caller to answer and goes to standard error; the refreshes have started by then.
void publish_git_metadata_change(gui::Application& app, const CoreHostHandle& host,
                                 const project::GitMetadataChange& change);

// The publisher that the one Git metadata watcher is built with.
project::GitMetadataPublisher git_metadata_publisher(gui::Application& app, CoreHostHandle host);

}  // namespace ombly::desktop
