// The system clipboard's text, and a counter that moves whenever another owner takes the
// clipboard.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/gui/gtk_main_thread.h"

namespace ombly::gui {

class GtkClipboardText {
public:
    // Starts counting owner changes; on the main thread.
    explicit GtkClipboardText(const GtkMainThread& main);
    ~GtkClipboardText();
    GtkClipboardText(const GtkClipboardText&) = delete;
    GtkClipboardText& operator=(const GtkClipboardText&) = delete;

    void set(const std::string& text) const;
    std::optional<std::string> get() const;
    std::uint32_t sequence() const { return sequence_.load(); }

private:
    const GtkMainThread& main_;
    std::atomic<std::uint32_t> sequence_{0};
};

}  // namespace ombly::gui
