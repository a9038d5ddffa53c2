#include "document/document_watch_command.h"

#include "codec/codec.h"
#include "document_watcher/document_watcher.h"
#include "shell/blocking_job_answer.h"
#include "shell/command_arguments.h"
#include "shell/managed_field.h"

// One entry of `documents`: an object with `id` and `path` (other keys ignored) or the
// two-element array [id, path].
template <>
struct ombly::codec::Record<ombly::project::DocumentWatch> {
    using T = ombly::project::DocumentWatch;
    static constexpr std::string_view name = "DocumentWatch";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{
        required("id", &T::id),
        required("path", &T::path),
    };
};

namespace ombly::desktop {

namespace {

// The watcher checks the paths itself; the command only decodes the list, takes the calling
// window as the owner and answers null or the watcher's failure text.
void set_document_watches(CommandCall& call, const DocumentWatchesArgs& args) {
    const std::uint64_t generation = args.generation;
    auto documents = codec::decode<std::vector<project::DocumentWatch>>(args.documents.value);
    if (!documents)
        return call.reject_message(invalid_args_text("documents", call.definition.name, documents.error().description));
    const std::string owner = call.caller().window_label;
    auto watcher = managed_field<project::DocumentWatcher>(call, "watcher");
    if (!watcher) return;
    answer_null_from_blocking_job(call, [&documents, watcher, owner, generation] {
        return watcher->set_watches(owner, generation, std::move(*documents));
    });
}

}  // namespace

void add_document_watch_command(UiCommandSurface& surface) {
    surface.add_body("set_document_watches", &set_document_watches);
}

}  // namespace ombly::desktop
