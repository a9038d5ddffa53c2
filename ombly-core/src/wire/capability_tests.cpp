#include "wire/capability_tests.h"

#include <algorithm>
#include <string_view>

namespace ombly {

namespace {

bool holds(std::span<const std::string> names, std::string_view sought) {
    return std::find(names.begin(), names.end(), sought) != names.end();
}

}  // namespace

bool has_build_capability(std::span<const std::string> names) { return holds(names, "omblyBuild"); }
bool has_build_test_execution_capability(std::span<const std::string> names) {
    return holds(names, "omblyBuildTestExecution");
}
bool has_debug_preparation_capability(std::span<const std::string> names) {
    return holds(names, "omblyDebugPreparation");
}
bool has_run_preparation_capability(std::span<const std::string> names) { return holds(names, "omblyRunPreparation"); }
bool has_build_model_inputs_capability(std::span<const std::string> names) {
    return holds(names, "omblyBuildModelInputs");
}
bool has_build_execution_capability(std::span<const std::string> names) { return holds(names, "omblyBuildExecution"); }
bool has_functions_capability(std::span<const std::string> names) { return holds(names, "omblyFunctions"); }

}  // namespace ombly
