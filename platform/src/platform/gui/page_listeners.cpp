#include "platform/gui/page_listeners.h"

namespace ombly::gui {

void PageListeners::add(const std::string& webview, const std::string& event) {
    std::lock_guard lock(mutex_);
    listeners_[webview].insert(event);
}

void PageListeners::remove(const std::string& webview, const std::string& event) {
    std::lock_guard lock(mutex_);
    auto it = listeners_.find(webview);
    if (it != listeners_.end()) it->second.erase(event);
}

void PageListeners::forget(const std::string& webview) {
    std::lock_guard lock(mutex_);
    listeners_.erase(webview);
}

std::vector<std::string> PageListeners::receivers(const std::string& event,
                                                  const std::optional<std::string>& target) const {
    std::vector<std::string> out;
    std::lock_guard lock(mutex_);
    for (const auto& [webview, events] : listeners_)
        if (events.count(event) && (!target || *target == webview)) out.push_back(webview);
    return out;
}

}  // namespace ombly::gui
