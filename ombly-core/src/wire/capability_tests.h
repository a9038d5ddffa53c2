// Tests of the capability names that a plugin's server declares. Names match exactly: no
// case folding, no trimming.
#pragma once

#include <span>
#include <string>

namespace ombly {

bool has_build_capability(std::span<const std::string> names);
bool has_build_test_execution_capability(std::span<const std::string> names);
bool has_debug_preparation_capability(std::span<const std::string> names);
bool has_run_preparation_capability(std::span<const std::string> names);
bool has_build_model_inputs_capability(std::span<const std::string> names);
bool has_build_execution_capability(std::span<const std::string> names);
bool has_functions_capability(std::span<const std::string> names);

}  // namespace ombly
