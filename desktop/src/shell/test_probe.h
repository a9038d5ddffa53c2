// A probe for automated tests of the running program: when "OMBLY_DESK_TEST_PROBE" names a
// file of JavaScript (the body of an async function), the main window's page runs it until it
// answers a non-empty string, which is written to "OMBLY_DESK_TEST_PROBE_OUT". It runs every
// 200 ms, or every "OMBLY_DESK_TEST_PROBE_INTERVAL_MS".
#pragma once

#include "platform/gui/application.h"

namespace ombly::desktop {

void start_test_probe(gui::Application& app);

}  // namespace ombly::desktop
