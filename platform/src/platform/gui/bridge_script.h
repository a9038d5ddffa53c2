// The script every webview runs before its page: `window.__OMBLY__` with invoke, listen and
// channels over the "ombly" script message handler.
#pragma once

#include <string_view>

namespace ombly::gui {

std::string_view bridge_script();

}  // namespace ombly::gui
