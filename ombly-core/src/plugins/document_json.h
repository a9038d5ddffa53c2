// Small scans of JSON documents that plugins and their processes supply.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"

namespace ombly::plugins {

// Appends every string of `value` in document order (object keys are not collected).
void collect_strings(const json::Value& value, std::vector<std::string>& out);

// True when `value` is an object and each of its keys is one of `allowed`.
bool has_only_allowed_keys(const json::Value& value, std::span<const std::string_view> allowed);

// The keys allowed in the entries of shared build model inputs.
inline constexpr std::string_view kModelInputKeys[] = {"pluginID", "buildSystemID", "state", "instances"};
inline constexpr std::string_view kReadyInstanceKeys[] = {"root", "state", "model", "configurationFingerprint",
                                                          "options"};
inline constexpr std::string_view kPendingInstanceKeys[] = {"root", "state"};

// The known change flags among the elements of a `flags` array, in order, repeats kept;
// every other element is passed over.
std::vector<std::string> known_change_flags(const json::Value& flags);

}  // namespace ombly::plugins
