// What a window's webview tells the application: messages from its page (invocations of
// commands), navigations (only the window's own origin stays inside) and new documents.
#pragma once

#include <webkit2/webkit2.h>

#include "platform/gui/gtk_windows.h"

namespace ombly::gui {

// Registers the "ombly" message handler on `content` and connects the entry's webview.
void connect_page_messages(WindowEntry& entry, WebKitUserContentManager* content);
void connect_webview_signals(WindowEntry& entry);

}  // namespace ombly::gui
