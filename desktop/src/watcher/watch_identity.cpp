#include "watcher/watch_identity.h"

#include "shell/shell_context.h"

namespace ombly::desktop {

namespace {

bool usable_id(const std::string& id) { return !id.empty() && id.find('\0') == std::string::npos; }

}  // namespace

Result<std::string, std::string> watch_identity(const std::string& window_label, const std::string& runtime_id,
                                                const std::string& watch_id) {
    if (!usable_id(runtime_id) || !usable_id(watch_id)) return fail(std::string("Invalid watch identity"));
    std::string identity = window_label;
    identity += '\0';
    identity += runtime_id;
    identity += '\0';
    identity += watch_id;
    return identity;
}

std::optional<std::string> watch_identity_of(const CommandCall& call, const std::string& runtime_id,
                                             const std::string& watch_id) {
    auto identity = watch_identity(call.caller().window_label, runtime_id, watch_id);
    if (!identity) {
        call.reject_message(identity.error());
        return std::nullopt;
    }
    return std::move(*identity);
}

}  // namespace ombly::desktop
