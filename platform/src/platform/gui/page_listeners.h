// Which events each webview asked to hear. A page hears an event only after it asked for it;
// a new document, or a destroyed window, starts with none.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ombly::gui {

class PageListeners {
public:
    void add(const std::string& webview, const std::string& event);
    void remove(const std::string& webview, const std::string& event);
    void forget(const std::string& webview);
    // The webviews listening for `event`, only `target` when one is named.
    std::vector<std::string> receivers(const std::string& event, const std::optional<std::string>& target) const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::set<std::string>> listeners_;
};

}  // namespace ombly::gui
