// The arguments of a facility command ("plugin:<facility>|<command>") as a record, declared
// once with its codec table like a UI command's. Facility commands read their arguments the
// lenient way of the framework's plugins: a key that is missing, or whose value does not decode
// to the member's kind, leaves the member at its default.
//
//     struct TitleArgs { std::string value; };
//     template <> struct ombly::codec::Record<TitleArgs> { ... required("value", &T::value) ... };
//     register_facility_command<TitleArgs>(app, "plugin:window|set_title",
//                                          [](gui::Invocation& call, const TitleArgs& args) { ... });
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "codec/codec.h"
#include "platform/gui/application.h"

namespace ombly::desktop {

template <typename Args>
Args read_facility_arguments(const json::Value& given) {
    Args out{};
    const json::Object* members = given.if_object();
    if (members == nullptr) return out;
    std::apply(
        [&](const auto&... field) {
            (
                [&] {
                    const json::Value* value = members->find(field.key);
                    if (value == nullptr) return;
                    auto decoded = codec::decode<std::decay_t<decltype(out.*field.member)>>(*value);
                    if (decoded) out.*field.member = std::move(*decoded);
                }(),
                ...);
        },
        codec::Record<Args>::fields);
    return out;
}

// One text argument, read the same lenient way: empty when missing or not a string.
std::string facility_text_argument(const json::Value& given, std::string_view key);

// Registers a facility command whose handler receives its arguments record.
template <typename Args, typename Handler>
void register_facility_command(gui::Application& app, const std::string& key, Handler handler) {
    app.register_plugin_command(key, [handler = std::move(handler)](gui::Invocation& call) {
        handler(call, read_facility_arguments<Args>(call.args));
    });
}

}  // namespace ombly::desktop
