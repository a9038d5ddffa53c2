// The child-process runs of the tests (platform/tests/child_run.h) under the names the document
// tests use.
#pragma once

#include "child_run.h"

namespace ombly::project::testing {

using platform::testing::as_unprivileged_user;
using platform::testing::in_child;
using platform::testing::kSkipped;

}  // namespace ombly::project::testing
