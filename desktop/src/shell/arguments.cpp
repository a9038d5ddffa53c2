#include "shell/arguments.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "codec/codec.h"
#include "codec/primitives.h"

namespace ombly::desktop {

namespace {

bool optional_kind(ArgKind kind) {
    return kind == ArgKind::OptionalString || kind == ArgKind::OptionalJson || kind == ArgKind::OptionalStructure;
}

Status<std::string> check_kind(ArgKind kind, const json::Value& value) {
    codec::DecodeStatus status = Ok{};
    switch (kind) {
        case ArgKind::String:
        case ArgKind::Path:
        case ArgKind::OptionalString: {
            std::string out;
            status = codec::decode_string(value, out);
            break;
        }
        case ArgKind::Bool: {
            bool out = false;
            status = codec::decode_bool(value, out);
            break;
        }
        case ArgKind::Signed: {
            std::int64_t out = 0;
            status = codec::decode_signed(value, std::numeric_limits<std::int64_t>::min(),
                                          std::numeric_limits<std::int64_t>::max(), "i64", out);
            break;
        }
        case ArgKind::Unsigned: {
            std::uint64_t out = 0;
            status = codec::decode_unsigned(value, std::numeric_limits<std::uint64_t>::max(), "u64", out);
            break;
        }
        case ArgKind::StringList: {
            auto decoded = codec::decode<std::vector<std::string>>(value);
            if (!decoded) status = fail(decoded.error());
            break;
        }
        case ArgKind::Structure:
        case ArgKind::OptionalStructure:
            if (value.is_null()) status = fail(codec::invalid_type(value, "a structure"));
            break;
        case ArgKind::Json:
        case ArgKind::OptionalJson:
            break;
        case ArgKind::Channel: {
            gui::Channel out;
            status = decode_channel(value, gui::Invocation{}, out);
            break;
        }
    }
    if (!status) return fail(std::move(status.error().description));
    return Ok{};
}

}  // namespace

Result<DecodedArgs, std::string> decode_arguments(const UiCommand& definition, const gui::Invocation& invocation) {
    DecodedArgs out;
    if (definition.decode) {
        auto record = definition.decode(definition.name, invocation);
        if (!record) return fail(std::move(record).error());
        out.record = std::move(*record);
        return out;
    }
    const json::Object* args = invocation.args.if_object();
    for (const ArgumentRule& arg : definition.args) {
        const json::Value* value = args ? args->find(arg.key) : nullptr;
        if (optional_kind(arg.kind) && (value == nullptr || value->is_null())) continue;
        if (value == nullptr) {
            return fail(invalid_args_text(arg.key, definition.name, missing_key_text(definition.name, arg.key)));
        }
        if (auto checked = check_kind(arg.kind, *value); !checked)
            return fail(invalid_args_text(arg.key, definition.name, checked.error()));
        if (arg.kind == ArgKind::Channel)
            out.channels.emplace(std::string(arg.key),
                                 gui::Channel(value->find("__omblyChannel")->as_string(), invocation.channel_sender));
        out.values.append_new(std::string(arg.key), *value);
    }
    return out;
}

}  // namespace ombly::desktop
