// The arguments of a UI command as a record: each command declares one struct with its codec
// table, and that table alone gives the keys, their order and their kinds.
//
//     struct MoveFileArgs {
//         std::string source_path;
//         std::string target_path;
//     };
//     template <> struct ombly::codec::Record<MoveFileArgs> {
//         static constexpr std::string_view name = "MoveFileArgs";
//         static constexpr auto fields = std::tuple{required("sourcePath", &MoveFileArgs::source_path),
//                                                   required("targetPath", &MoveFileArgs::target_path)};
//     };
//
// Keys are read in table order and the first failing one gives the whole error text, in the
// framework's words ("invalid args `key` for command `name`: ..."). A required key must be
// there (null is a value); an optional member takes a missing key and null alike as absent.
// Keys the record does not name are ignored. Member kinds: std::string, bool, std::int64_t,
// std::uint64_t, std::vector<std::string>, json::Value (any value), JsonStructure (any value
// but null), gui::Channel (a channel of the calling page), and std::optional of these.
#pragma once

#include <any>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "base/result.h"
#include "codec/codec.h"
#include "platform/gui/invocation.h"

namespace ombly::desktop {

// An argument that may be any JSON value except null; the body reads its shape itself.
struct JsonStructure {
    json::Value value;
};

// "invalid args `key` for command `name`: message"
std::string invalid_args_text(std::string_view key, std::string_view command, std::string_view message);

// "command name missing required key key", in the framework's words.
std::string missing_key_text(std::string_view command, std::string_view key);

// A channel argument: {"__omblyChannel": id}, sending to the calling page.
codec::DecodeStatus decode_channel(const json::Value& in, const gui::Invocation& invocation, gui::Channel& out);

namespace argument_codec_detail {

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <typename Member>
codec::DecodeStatus decode_value(const json::Value& in, const gui::Invocation& invocation, Member& out) {
    if constexpr (std::is_same_v<Member, gui::Channel>) {
        return decode_channel(in, invocation, out);
    } else if constexpr (IsOptional<Member>::value) {
        return decode_value(in, invocation, out.emplace());
    } else {
        return codec::Codec<Member>::decode(in, out);
    }
}

template <typename Args, typename Member>
bool decode_field(const codec::Field<Args, Member>& field, std::string_view command, const gui::Invocation& invocation,
                  Args& out, std::optional<std::string>& failure) {
    const json::Object* given = invocation.args.if_object();
    const json::Value* value = given ? given->find(field.key) : nullptr;
    if constexpr (IsOptional<Member>::value) {
        if (value == nullptr || value->is_null()) return true;
    }
    if (value == nullptr) {
        if (field.need != codec::Need::Required) return true;
        failure = invalid_args_text(field.key, command, missing_key_text(command, field.key));
        return false;
    }
    if (auto status = decode_value(*value, invocation, out.*field.member); !status) {
        failure = invalid_args_text(field.key, command, status.error().description);
        return false;
    }
    return true;
}

}  // namespace argument_codec_detail

template <typename Args>
Result<Args, std::string> decode_ui_arguments(std::string_view command, const gui::Invocation& invocation) {
    Args out{};
    std::optional<std::string> failure;
    std::apply(
        [&](const auto&... field) {
            (argument_codec_detail::decode_field(field, command, invocation, out, failure) && ...);
        },
        codec::Record<Args>::fields);
    if (failure) return fail(std::move(*failure));
    return out;
}

// The decoder a command table row names: the decoded record, held type-erased until the body
// that declared it takes it.
using ArgumentDecoder = Result<std::any, std::string> (*)(std::string_view command, const gui::Invocation& invocation);

template <typename Args>
Result<std::any, std::string> decode_ui_arguments_erased(std::string_view command, const gui::Invocation& invocation) {
    auto decoded = decode_ui_arguments<Args>(command, invocation);
    if (!decoded) return fail(std::move(decoded).error());
    return std::any(std::move(*decoded));
}

template <typename Args>
inline constexpr ArgumentDecoder arguments_of = &decode_ui_arguments_erased<Args>;

}  // namespace ombly::desktop

template <>
struct ombly::codec::Codec<ombly::desktop::JsonStructure> {
    static DecodeStatus decode(const json::Value& in, ombly::desktop::JsonStructure& out) {
        if (in.is_null()) return fail(invalid_type(in, "a structure"));
        out.value = in;
        return Ok{};
    }
    static json::Value encode(const ombly::desktop::JsonStructure& in) { return in.value; }
};
