// The path calls under their former folder and namespace, kept while desktop code still names
// them so; new code includes "platform/files/path_calls.h" and uses platform::files.
#pragma once

#include "platform/files/path_calls.h"

namespace ombly::platform::fs {
using namespace platform::files;
}  // namespace ombly::platform::fs
