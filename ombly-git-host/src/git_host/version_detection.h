// The version of a local Git executable, probed with "--version" once per file version and
// remembered process-wide while the file's size and modification time stay the same.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/process/io_error.h"

namespace ombly::git_host {

// Asked once per cycle of the probe; true stops it.
using StopTest = std::function<bool()>;

// The trimmed standard output of `<executable> --version`, or an error: the metadata error of
// the path, "Could not determine Git version within the operation deadline", "Git version is
// not UTF-8" or "Git exited successfully but printed no version output".
platform::IoResult<std::string> detect_version(const std::string& executable, const StopTest& stop);

// For tests: the number of probes started and the number of cached entries.
std::size_t version_probe_count();
std::size_t version_cache_size();

}  // namespace ombly::git_host
