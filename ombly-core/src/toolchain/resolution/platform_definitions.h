// Which toolchain definitions apply on the running platform, by their `platforms` member.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "json/value.h"

namespace ombly::toolchain::resolution {

// Whether `definition` applies on `platform` ("macos", "linux", "windows"): a value that is no
// object, or an object without `platforms`, applies everywhere; otherwise `platforms` must be
// an array holding a string equal to `platform` byte for byte.
bool applies_to_platform(const json::Value& definition, std::string_view platform);

// The definitions of `definitions` that apply on `platform`, in their order, borrowed from
// it. Definitions gathered from several lists are filtered one list after another.
std::vector<const json::Value*> definitions_for_platform(std::span<const json::Value> definitions,
                                                         std::string_view platform);

}  // namespace ombly::toolchain::resolution
