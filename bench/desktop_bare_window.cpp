// The floor for the desktop program's start: a bare GTK + WebKitGTK program that opens one
// window on the same start page (from the ui/ folder on disk) and reports, like ombly_desk's
// probe, when the page has painted: it writes "painted" to the file named by
// OMBLY_DESK_TEST_PROBE_OUT.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* kReady = "return document.readyState === 'complete' ? 'painted' : '';";

struct Probe {
    WebKitWebView* view;
    std::string out;
    bool busy = false;
    bool done = false;
};

void probed(GObject* source, GAsyncResult* result, gpointer data) {
    auto* probe = static_cast<Probe*>(data);
    probe->busy = false;
    JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
    if (!value) return;
    gchar* text = jsc_value_to_string(value);
    if (text && std::string(text) == "painted" && !probe->done) {
        probe->done = true;
        const std::string staging = probe->out + ".tmp";
        if (FILE* f = std::fopen(staging.c_str(), "w")) {
            std::fputs("painted", f);
            std::fclose(f);
            std::rename(staging.c_str(), probe->out.c_str());
        }
    }
    g_free(text);
    g_object_unref(value);
}

gboolean tick(gpointer data) {
    auto* probe = static_cast<Probe*>(data);
    if (probe->done) return G_SOURCE_REMOVE;
    if (!probe->busy) {
        probe->busy = true;
        webkit_web_view_call_async_javascript_function(probe->view, kReady, -1, nullptr, nullptr, nullptr, nullptr,
                                                       &probed, probe);
    }
    return G_SOURCE_CONTINUE;
}

}  // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    const char* out = std::getenv("OMBLY_DESK_TEST_PROBE_OUT");
    const std::string page = argc > 1 ? argv[1] : "file://" OMBLY_UI_DIR "/index.html";
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Ombly");
    gtk_window_set_default_size(GTK_WINDOW(window), 1200, 800);
    auto* view = WEBKIT_WEB_VIEW(webkit_web_view_new());
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    webkit_web_view_load_uri(view, page.c_str());
    gtk_widget_show_all(window);
    Probe probe{view, out ? out : ""};
    if (out) g_timeout_add(5, &tick, &probe);
    gtk_main();
    return 0;
}
