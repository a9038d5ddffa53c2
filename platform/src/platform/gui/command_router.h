// Where a page's invocation goes: "plugin:..." names to the registered plugin commands past the
// command gate, every other name to the application's command handler.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/gui/application.h"

namespace ombly::gui {

class CommandRouter {
public:
    void set_handler(std::function<bool(Invocation&)> handler) { handler_ = std::move(handler); }
    void set_gate(std::shared_ptr<const CommandGate> gate) { gate_ = std::move(gate); }
    void add_plugin_command(const std::string& key, PluginHandler handler) { plugins_[key] = std::move(handler); }

    // Answers "not allowed by ACL" or "not found" itself when nothing takes the call.
    void dispatch(Invocation& invocation) const;

private:
    std::function<bool(Invocation&)> handler_;
    std::shared_ptr<const CommandGate> gate_;
    std::map<std::string, PluginHandler> plugins_;
};

}  // namespace ombly::gui
