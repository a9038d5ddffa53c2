// The road of one core request from the page to the application's core: indexing and search
// commands pass the window's indexing reservations, everything else reaches the core byte for
// byte.
#pragma once

#include <string>

#include "host/indexing_reservations.h"

namespace ombly::desktop {

std::string run_core_command(CoreHost& host, const std::string& window_label, const std::string& request_text);

// The blocking body: notes the window's revision, runs the request and announces a finished
// index refresh before the reply goes back.
std::string run_core_job(CoreHost& host, const std::string& window_label, const std::string& request_text,
                         const IndexingAnnouncer& announce);

// The envelope answered when the blocking task itself failed.
std::string task_failure_reply(const std::string& details);

}  // namespace ombly::desktop
