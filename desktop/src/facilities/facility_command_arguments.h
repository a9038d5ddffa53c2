// The arguments records of the framework's facility commands (see facilities/facility_arguments.h
// for how they are read).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "codec/codec.h"
#include "json/value.h"

namespace ombly::desktop {

// plugin:event|listen, unlisten, emit and emit_to.
struct EventArgs {
    std::string event;
    std::string target;
    json::Value payload;
};
// The window commands; a label must name the calling window.
struct WindowArgs {
    std::optional<std::string> label;
    std::string value;
};
struct OpenDialogArgs {
    bool directory = false;
    bool multiple = false;
    std::string title;
    std::string default_path;
};
struct MessageDialogArgs {
    std::string buttons;
    std::string title;
    std::string message;
};
// plugin:clipboard-manager|write_text.
struct ClipboardTextArgs {
    std::string text;
};
// plugin:opener|open_url.
struct OpenUrlArgs {
    std::string url;
};
// plugin:opener|reveal_item_in_dir and plugin:shell|open.
struct OpenPathArgs {
    std::string path;
};
struct ExitArgs {
    json::Value code;
};
// The plugin:menu commands: a menu's resource id and its items (read one by one).
struct MenuArgs {
    std::optional<std::uint64_t> rid;
    json::Value items;
};
// The plugin:store commands: a store's file name, its resource id, and an entry's key and value.
struct StoreArgs {
    std::string path;
    std::optional<std::uint64_t> rid;
    std::string key;
    json::Value value;
};

}  // namespace ombly::desktop

namespace ombly::codec {

template <>
struct Record<ombly::desktop::EventArgs> {
    using T = ombly::desktop::EventArgs;
    static constexpr std::string_view name = "EventArgs";
    static constexpr auto fields = std::tuple{defaulted("event", &T::event), defaulted("target", &T::target),
                                              defaulted("payload", &T::payload)};
};
template <>
struct Record<ombly::desktop::WindowArgs> {
    using T = ombly::desktop::WindowArgs;
    static constexpr std::string_view name = "WindowArgs";
    static constexpr auto fields = std::tuple{optional("label", &T::label), defaulted("value", &T::value)};
};
template <>
struct Record<ombly::desktop::OpenDialogArgs> {
    using T = ombly::desktop::OpenDialogArgs;
    static constexpr std::string_view name = "OpenDialogArgs";
    static constexpr auto fields =
        std::tuple{defaulted("directory", &T::directory), defaulted("multiple", &T::multiple),
                   defaulted("title", &T::title), defaulted("defaultPath", &T::default_path)};
};
template <>
struct Record<ombly::desktop::MessageDialogArgs> {
    using T = ombly::desktop::MessageDialogArgs;
    static constexpr std::string_view name = "MessageDialogArgs";
    static constexpr auto fields = std::tuple{defaulted("buttons", &T::buttons), defaulted("title", &T::title),
                                              defaulted("message", &T::message)};
};
template <>
struct Record<ombly::desktop::ClipboardTextArgs> {
    using T = ombly::desktop::ClipboardTextArgs;
    static constexpr std::string_view name = "ClipboardTextArgs";
    static constexpr auto fields = std::tuple{defaulted("text", &T::text)};
};
template <>
struct Record<ombly::desktop::OpenUrlArgs> {
    using T = ombly::desktop::OpenUrlArgs;
    static constexpr std::string_view name = "OpenUrlArgs";
    static constexpr auto fields = std::tuple{defaulted("url", &T::url)};
};
template <>
struct Record<ombly::desktop::OpenPathArgs> {
    using T = ombly::desktop::OpenPathArgs;
    static constexpr std::string_view name = "OpenPathArgs";
    static constexpr auto fields = std::tuple{defaulted("path", &T::path)};
};
template <>
struct Record<ombly::desktop::ExitArgs> {
    using T = ombly::desktop::ExitArgs;
    static constexpr std::string_view name = "ExitArgs";
    static constexpr auto fields = std::tuple{defaulted("code", &T::code)};
};

template <>
struct Record<ombly::desktop::MenuArgs> {
    using T = ombly::desktop::MenuArgs;
    static constexpr std::string_view name = "MenuArgs";
    static constexpr auto fields = std::tuple{optional("rid", &T::rid), defaulted("items", &T::items)};
};
template <>
struct Record<ombly::desktop::StoreArgs> {
    using T = ombly::desktop::StoreArgs;
    static constexpr std::string_view name = "StoreArgs";
    static constexpr auto fields = std::tuple{defaulted("path", &T::path), optional("rid", &T::rid),
                                              defaulted("key", &T::key), defaulted("value", &T::value)};
};

}  // namespace ombly::codec
