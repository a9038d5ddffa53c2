// The tests' own home folder and Trash. GLib reads HOME and XDG_DATA_HOME once per process,
// so they are pointed into a private folder before any test runs: no test ever touches the
// real user's trash.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace ombly::project::testing {

// $XDG_DATA_HOME/Trash of this test process (it exists once something has been trashed).
std::filesystem::path private_trash();

// The bytes of the trashed file `name`, or nothing when the Trash does not hold it.
std::optional<std::string> trashed_content(const std::string& name);

// The original location recorded for the trashed file `name` ("Path=" of its info file).
std::string trashed_origin(const std::string& name);

}  // namespace ombly::project::testing
