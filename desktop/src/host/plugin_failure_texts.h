// The failure texts that two plugin commands answer with: a plugin web window that could not
// open, and a reviewed manifest that the core's validation refused.
#pragma once

#include <string>
#include <utility>

#include "base/result.h"
#include "protocol/field_error.h"

namespace ombly::desktop {

// The window, or "web window could not open: " and the window framework's description.
template <typename Window>
Result<Window, std::string> web_window_open_error(Result<Window, std::string> created) {
    if (created) return std::move(created).value();
    return fail("web window could not open: " + std::move(created).error());
}

// The validated value, or the refusal's message alone (its code and field are not shown).
template <typename T>
Result<T, std::string> field_error_message(Result<T, FieldError> validated) {
    if (validated) return std::move(validated).value();
    return fail(std::move(validated).error().message);
}

}  // namespace ombly::desktop
