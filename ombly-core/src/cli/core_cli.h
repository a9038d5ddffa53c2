// The console driver of the core (ombly-core-cli): drives the core from a terminal or a script.
//
// Each line of standard input is one request, exactly as given (an empty line is the empty
// request); each response is written on a line of its own.
//   default        requests run one after another; responses come in input order
//   --concurrent   lines are served by a bounded pool of workers and answered when ready;
//                  a line {"cancel":"KEY"} cancels the request under KEY (running, or read
//                  and waiting for a worker) and is answered {"cancel":"KEY","found":true|false}
#pragma once

#include "runtime/core.h"

namespace ombly {

// Runs the driver over standard input and output with `core` serving the requests; answers
// the process exit code.
int run_core_cli(Core& core, int argc, char** argv);

}  // namespace ombly
