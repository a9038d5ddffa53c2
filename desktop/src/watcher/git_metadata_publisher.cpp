#include "watcher/git_metadata_publisher.h"

#include <cstdio>

#include "host/workspace_change_refreshes.h"
#include "json/writer.h"

namespace ombly::desktop {

Result<std::string, std::string> git_metadata_change_payload(const project::GitMetadataChange& change) {
    json::Array roots;
    for (const std::string& root : change.repository_roots) roots.emplace_back(root);
    json::Object payload;
    payload.append_new("repositoryRoots", json::Value(std::move(roots)));
    payload.append_new("metadataLinkChanged", json::Value(change.metadata_link_changed));
    payload.append_new("indexOnly", json::Value(change.index_only));
    auto text = json::write(json::Value(std::move(payload)));
    if (!text) return fail(text.error().description);
    return std::move(*text);
}

void publish_git_metadata_change(gui::Application& app, const CoreHostHandle& host,
                                 const project::GitMetadataChange& change) {
    start_workspace_refreshes(app, host, change.repository_roots);
    auto payload = git_metadata_change_payload(change);
    if (!payload) {
        std::fprintf(stderr, "Could not publish Git metadata change: %s\n", payload.error().c_str());
        return;
    }
    if (auto emitted = app.emit("git-metadata-changed", *payload); !emitted)
        std::fprintf(stderr, "Could not publish Git metadata change: %s\n", emitted.error().c_str());
}

project::GitMetadataPublisher git_metadata_publisher(gui::Application& app, CoreHostHandle host) {
    return [app = &app, host = std::move(host)](const project::GitMetadataChange& change) {
        publish_git_metadata_change(*app, host, change);
    };
}

}  // namespace ombly::desktop
