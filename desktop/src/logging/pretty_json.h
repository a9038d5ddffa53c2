// JSON with two-space indentation and no final line break, the form of the bundle's files.
#pragma once

#include <string>

#include "json/value.h"

namespace ombly::logging {

std::string pretty_json(const json::Value& value);

}  // namespace ombly::logging
