// Two steps of regenerating run configurations from what a project's detection found:
// giving candidates stable ids (skipping ids already taken), and counting Java main-class
// configurations that still lack their main class. Configurations are handled in their JSON
// object form (`id`, `name`, `provider`, `extensions`, ...).
#pragma once

#include <cstddef>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"

namespace ombly::execution {

struct RunConfigurationCandidate {
    std::string provider;  // "java.main", ...
    std::string name;
    std::string folder;  // "." for the project root
    json::Object rest;   // every other member of the configuration, carried over unchanged
};

// "provider:folder/name", or "provider:name" when the folder is exactly ".".
std::string generated_configuration_id(const RunConfigurationCandidate& candidate);

// The configurations of the candidates whose ids are not taken and that pass `validate`, in
// candidate order; ids yielded are not added to `taken`.
std::vector<json::Value> generate_run_configurations(std::span<const RunConfigurationCandidate> candidates,
                                                     const std::set<std::string, std::less<>>& taken,
                                                     const std::function<bool(const json::Value&)>& validate);

// How many "java.main" configurations have no non-blank string `mainClass` in their
// `extensions`/`maven` data.
std::size_t count_missing_main_classes(std::span<const json::Value> configurations);

}  // namespace ombly::execution
