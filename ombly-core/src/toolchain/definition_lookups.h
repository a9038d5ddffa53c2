// Lookups over the toolchain definitions that plugins declare, in their JSON form.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"

namespace ombly::toolchain {

// Definitions by id, from the `definitions` list of a toolchain document: each element's
// `definition` object with a string `id`; other elements are skipped, and of two elements
// with one id the later is kept.
std::map<std::string, json::Value> definition_index(const json::Value& document);

// The entries of a definition's `discovery` list that apply to `platform` ("macos",
// "linux" or "windows"): entries without `platforms` apply everywhere; an entry whose
// `platforms` is no array, or an array without the name, is dropped.
std::vector<json::Value> discovery_entries_for_platform(const json::Value& definition, std::string_view platform);

}  // namespace ombly::toolchain
