// What one batch of Git metadata changes amounts to, and who hears of it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ombly::project {

struct GitMetadataChange {
    // The work tree roots the batch concerns, each once, in path order.
    std::vector<std::string> repository_roots;
    // The ".git" entry of a work tree root changed (a linked worktree's link, or a repository
    // that appeared or went away).
    bool metadata_link_changed = false;
    // Every change that counted was the index (or its lock) of a work tree's Git directory.
    bool index_only = true;

    friend bool operator==(const GitMetadataChange&, const GitMetadataChange&) = default;
};

// Called on the watching thread, with no lock of the watcher held.
using GitMetadataPublisher = std::function<void(const GitMetadataChange&)>;

}  // namespace ombly::project
