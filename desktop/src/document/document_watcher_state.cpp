#include "document/document_watcher_state.h"

#include <cstdio>
#include <memory>

#include "codec/codec.h"
#include "document_watcher/document_watcher.h"
#include "json/writer.h"

// The payload of "document-file-changed", members in this order.
template <>
struct ombly::codec::Record<ombly::project::DocumentFileChange> {
    using T = ombly::project::DocumentFileChange;
    static constexpr std::string_view name = "DocumentFileChange";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{
        required("owner", &T::owner),
        required("generation", &T::generation),
        required("id", &T::id),
        required("path", &T::path),
    };
};

namespace ombly::desktop {

namespace {

// One whole line, even when the text holds a NUL byte.
void write_failure_line(std::string_view what, const std::string& text) {
    const std::string line = std::string(what) + ": " + text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

Status<std::string> start_document_watcher(ShellContext& shell) {
    gui::Application& app = shell.app;
    auto watcher = project::DocumentWatcher::create(
        [&app](project::DocumentFileChange change) { publish_document_change(app, change); });
    if (!watcher) return fail(watcher.error().text());
    shell.state.manage(std::make_shared<project::DocumentWatcher>(std::move(*watcher)));
    return Ok{};
}

void release_document_watches(ShellContext& shell, const std::string& label) {
    auto watcher = shell.state.get<project::DocumentWatcher>();
    if (!watcher) return;
    if (auto released = watcher->set_watches(label, project::kReleasedGeneration, {}); !released)
        write_failure_line("Could not release document watches", released.error());
}

void publish_document_change(gui::Application& app, const project::DocumentFileChange& change) {
    auto payload = json::write(codec::encode(change));
    if (!payload) return write_failure_line("Could not publish document change", payload.error().description);
    if (auto emitted = app.emit("document-file-changed", *payload, change.owner); !emitted)
        write_failure_line("Could not publish document change", emitted.error());
}

}  // namespace ombly::desktop
