// The road of one core request from the page: indexing and search commands pass the window's
// indexing reservations, everything else reaches the core byte for byte.
#pragma once

#include <string>

#include "host/indexing_reservations.h"

namespace ombly::desktop {

std::string run_core_command(const std::string& window_label, const std::string& request_text);

// The blocking body: notes the window's revision, runs the request and announces a finished
// index refresh before the reply goes back.
std::string run_core_job(const std::string& window_label, const std::string& request_text,
                         const IndexingAnnouncer& announce);

// The envelope answered when the blocking task itself failed.
std::string task_failure_reply(const std::string& details);

}  // namespace ombly::desktop
