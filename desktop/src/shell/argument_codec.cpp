#include "shell/argument_codec.h"

namespace ombly::desktop {

std::string invalid_args_text(std::string_view key, std::string_view command, std::string_view message) {
    return "invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: " + std::string(message);
}

std::string missing_key_text(std::string_view command, std::string_view key) {
    return "command " + std::string(command) + " missing required key " + std::string(key);
}

codec::DecodeStatus decode_channel(const json::Value& in, const gui::Invocation& invocation, gui::Channel& out) {
    const json::Value* id = in.is_object() ? in.find("__omblyChannel") : nullptr;
    if (!id || !id->is_string()) return fail(codec::invalid_type(in, "a channel"));
    out = gui::Channel(id->as_string(), invocation.channel_sender);
    return Ok{};
}

}  // namespace ombly::desktop
