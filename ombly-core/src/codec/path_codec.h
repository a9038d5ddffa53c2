// Native file-system paths on the wire: written as their text, read from a string. A path
// whose text is not valid UTF-8 is still placed in the value as it is; the JSON writer then
// refuses the whole text with "path contains invalid UTF-8 characters", so nothing partial
// is ever written.
#pragma once

#include <filesystem>

#include "codec/codec.h"

template <>
struct ombly::codec::Codec<std::filesystem::path> {
    static DecodeStatus decode(const json::Value& in, std::filesystem::path& out) {
        std::string text;
        if (auto status = decode_string(in, text); !status) return status;
        out = std::filesystem::path(std::move(text));
        return Ok{};
    }
    static json::Value encode(const std::filesystem::path& in) { return json::Value(in.string()); }
};
