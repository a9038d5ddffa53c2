// The native dialogs and menus over a window: file choosers, message boxes and the context
// menu a page asks for. Each runs on the main thread and answers through its callback.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/gtk_main_thread.h"
#include "platform/gui/gtk_windows.h"

namespace ombly::gui {

class GtkDialogs {
public:
    GtkDialogs(const GtkMainThread& main, const GtkWindows& windows) : main_(main), windows_(windows) {}

    void show_file_dialog(const std::string& label, FileDialogOptions options,
                          std::function<void(std::optional<std::vector<std::string>>)> done) const;
    void show_message(const std::string& label, const std::string& title, const std::string& message, bool question,
                      std::function<void(bool)> done) const;
    // Placed at the pointer; `chosen` hears the id of the activated item.
    void popup_menu(const std::string& label, std::vector<MenuItem> items,
                    std::function<void(const std::string&)> chosen) const;

    // A modal message without a window, before the event loop runs.
    static void show_message_now(const std::string& title, const std::string& message);

private:
    const GtkMainThread& main_;
    const GtkWindows& windows_;
};

}  // namespace ombly::gui
