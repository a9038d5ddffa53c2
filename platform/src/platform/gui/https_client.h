// A small HTTPS client for the updater: GET only, HTTPS only, bounded body, certificate
// verification by the system's trust store (plus an extra root for loopback tests).
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "base/result.h"

namespace ombly::gui {

struct HttpsGet {
    std::string url;
    std::size_t max_bytes = 1 << 20;
    std::chrono::seconds timeout{30};
    std::string extra_ca_file;  // a PEM file of a further trusted root; empty for none
};

// The body of a 200 answer. Refuses any URL that is not https://.
Result<std::string, std::string> https_get(const HttpsGet& request);

}  // namespace ombly::gui
