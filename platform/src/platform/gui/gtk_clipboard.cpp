#include "platform/gui/gtk_clipboard.h"

#include <gtk/gtk.h>

namespace ombly::gui {

GtkClipboardText::GtkClipboardText(const GtkMainThread& main) : main_(main) {
    g_signal_connect(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), "owner-change",
                     G_CALLBACK(+[](GtkClipboard*, GdkEvent*, gpointer data) {
                         static_cast<std::atomic<std::uint32_t>*>(data)->fetch_add(1);
                     }),
                     &sequence_);
}

GtkClipboardText::~GtkClipboardText() {
    g_signal_handlers_disconnect_by_data(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), &sequence_);
}

void GtkClipboardText::set(const std::string& text) const {
    main_.run<int>([&] {
        gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), text.c_str(), static_cast<gint>(text.size()));
        return 0;
    });
}

std::optional<std::string> GtkClipboardText::get() const {
    return main_.run<std::optional<std::string>>([]() -> std::optional<std::string> {
        gchar* text = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
        if (!text) return std::nullopt;
        std::string out = text;
        g_free(text);
        return out;
    });
}

}  // namespace ombly::gui
