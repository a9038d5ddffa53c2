// Answers about launching Java: the runtime chosen for a run, and how a long command line is
// passed to the process.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "json/value.h"

namespace ombly {

struct JavaSelectionResponse {
    std::optional<std::string> id;
    std::optional<std::string> warning;
    friend bool operator==(const JavaSelectionResponse&, const JavaSelectionResponse&) = default;
};

namespace launch_plan {
// The command line is passed unchanged.
struct Direct {
    friend bool operator==(const Direct&, const Direct&) = default;
};
// Part of the command line goes into an argument file.
struct Argfile {
    std::vector<std::string> arguments;
    std::string argfile_contents;
    friend bool operator==(const Argfile&, const Argfile&) = default;
};
}  // namespace launch_plan

using JavaLaunchCommandPlan = std::variant<launch_plan::Direct, launch_plan::Argfile>;

json::Value encode_java_selection(JavaSelectionResponse selection);
json::Value encode_java_launch_command_plan(JavaLaunchCommandPlan plan);

}  // namespace ombly
