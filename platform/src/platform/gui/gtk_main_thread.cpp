#include "platform/gui/gtk_main_thread.h"

#include <glib.h>

namespace ombly::gui {

void GtkMainThread::post(std::function<void()> work) const {
    auto* boxed = new std::function<void()>(std::move(work));  // owned by the idle source
    g_main_context_invoke_full(
        nullptr, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        boxed, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

void GtkMainThread::every(unsigned interval_ms, std::function<bool()> work) const {
    auto* boxed = new std::function<bool()>(std::move(work));
    g_timeout_add_full(
        G_PRIORITY_DEFAULT, interval_ms,
        [](gpointer data) -> gboolean {
            return (*static_cast<std::function<bool()>*>(data))() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
        },
        boxed, [](gpointer data) { delete static_cast<std::function<bool()>*>(data); });
}

}  // namespace ombly::gui
