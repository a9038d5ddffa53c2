#include "remote/wire/resource_event_check.h"

#include <string>

#include "platform/encoding/base64.h"
#include "remote/wire/host_events.h"

namespace ombly::remote {
namespace {

Unexpected<RemoteProtocolError> identity_changed() {
    return fail(RemoteProtocolError{"Host resource identity changed"});
}

Unexpected<RemoteProtocolError> invalid_event() { return fail(RemoteProtocolError{"Invalid host resource event"}); }

std::string id_key(std::string_view kind) { return std::string(kind) + "Id"; }

bool output_fits(const std::string& data) {
    // Reject oversized text before decoding it: four characters carry at most three bytes.
    if (data.size() / 4 * 3 > kMaxResourceOutputBytes + 2) return false;
    auto bytes = platform::encoding::decode_base64(data);
    return bytes.ok() && bytes->size() <= kMaxResourceOutputBytes;
}

template <typename Decoded>
Status<RemoteProtocolError> accept(const Decoded& decoded) {
    return decoded ? Status<RemoteProtocolError>(Ok{}) : Status<RemoteProtocolError>(invalid_event());
}

}  // namespace

Status<RemoteProtocolError> check_resource_event(ResourceIdentity expected, const RemoteHostEvent& event) {
    const std::string_view name = event.name;
    const std::string_view kind = name.substr(0, name.find('.'));
    if (kind != expected.kind) return identity_changed();
    const json::Value* id = event.params.find(id_key(kind));
    if (id == nullptr || id->kind() != json::Kind::Uint || id->as_uint() != expected.id) return identity_changed();

    if (name == "watch.error") return accept(decode_watch_error_event(event));
    if (name == "watch.changed") return accept(decode_watch_changed_event(event));
    if (name == "process.exit") return accept(decode_process_exit_event(event));
    if (name == "terminal.exit") return accept(decode_terminal_exit_event(event));
    if (name == "process.output") {
        auto decoded = decode_process_output_event(event);
        if (!decoded || !output_fits(decoded->data)) return invalid_event();
        return Ok{};
    }
    if (name == "terminal.output") {
        auto decoded = decode_terminal_output_event(event);
        if (!decoded || !output_fits(decoded->data)) return invalid_event();
        return Ok{};
    }
    return invalid_event();
}

}  // namespace ombly::remote
