// The command line of ombly_desk in the development environment role: operands are folders,
// files or http(s) URLs to open; its only option of its own is --exit-after.
#pragma once

#include "base/standard_options.h"

namespace ombly::desktop {

extern const ProgramDescription kDeskProgram;

}  // namespace ombly::desktop
