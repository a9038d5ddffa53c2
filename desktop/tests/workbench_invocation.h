// An invocation of a UI command as the application's own page sends it from a workbench
// window.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "json/value.h"
#include "platform/gui/invocation.h"

namespace ombly::desktop::testing {

// `answered` receives whether the call resolved and the compact JSON of its answer.
inline gui::Invocation workbench_invocation(const std::string& command, json::Value args, const std::string& window,
                                            std::function<void(bool, std::string)> answered) {
    gui::Invocation invocation;
    invocation.command = command;
    invocation.args = std::move(args);
    invocation.caller = gui::Caller{window, window, "ombly://localhost/index.html", true, true};
    invocation.responder = gui::Responder(std::move(answered));
    return invocation;
}

}  // namespace ombly::desktop::testing
