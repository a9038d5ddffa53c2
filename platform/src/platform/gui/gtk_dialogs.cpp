#include "platform/gui/gtk_dialogs.h"

namespace ombly::gui {

void GtkDialogs::show_file_dialog(const std::string& label, FileDialogOptions options,
                                  std::function<void(std::optional<std::vector<std::string>>)> done) const {
    main_.post([this, label, options = std::move(options), done = std::move(done)] {
        GtkWindow* parent = windows_.gtk_window(label);
        const GtkFileChooserAction action = options.save        ? GTK_FILE_CHOOSER_ACTION_SAVE
                                            : options.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                                                : GTK_FILE_CHOOSER_ACTION_OPEN;
        GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
            options.title.empty() ? nullptr : options.title.c_str(), parent, action, nullptr, nullptr);
        gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(dialog), options.multiple && !options.save);
        if (options.default_path)
            gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), options.default_path->c_str());
        std::optional<std::vector<std::string>> chosen;
        if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
            chosen.emplace();
            GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
            for (GSList* f = files; f; f = f->next) {
                chosen->emplace_back(static_cast<char*>(f->data));
                g_free(f->data);
            }
            g_slist_free(files);
        }
        g_object_unref(dialog);
        done(std::move(chosen));
    });
}

void GtkDialogs::show_message(const std::string& label, const std::string& title, const std::string& message,
                              bool question, std::function<void(bool)> done) const {
    main_.post([this, label, title, message, question, done = std::move(done)] {
        GtkWindow* parent = windows_.gtk_window(label);
        GtkWidget* dialog =
            gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, question ? GTK_MESSAGE_QUESTION : GTK_MESSAGE_INFO,
                                   question ? GTK_BUTTONS_OK_CANCEL : GTK_BUTTONS_OK, "%s", message.c_str());
        gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
        const gint response = gtk_dialog_run(GTK_DIALOG(dialog));
        gtk_widget_destroy(dialog);
        done(response == GTK_RESPONSE_OK);
    });
}

void GtkDialogs::popup_menu(const std::string& label, std::vector<MenuItem> items,
                            std::function<void(const std::string&)> chosen) const {
    main_.post([this, label, items = std::move(items), chosen = std::move(chosen)] {
        GtkWindow* parent = windows_.gtk_window(label);
        if (parent == nullptr) return;
        GtkWidget* menu = gtk_menu_new();
        auto* callback = new std::function<void(const std::string&)>(chosen);  // owned by the menu
        g_object_set_data_full(G_OBJECT(menu), "ombly-chosen", callback,
                               [](gpointer p) { delete static_cast<std::function<void(const std::string&)>*>(p); });
        for (const MenuItem& item : items) {
            GtkWidget* entry = gtk_menu_item_new_with_label(item.text.c_str());
            gtk_widget_set_sensitive(entry, item.enabled);
            g_object_set_data_full(G_OBJECT(entry), "ombly-id", g_strdup(item.id.c_str()), g_free);
            g_signal_connect(entry, "activate", G_CALLBACK(+[](GtkMenuItem* activated, gpointer data) {
                                 auto* done = static_cast<std::function<void(const std::string&)>*>(data);
                                 (*done)(static_cast<const char*>(g_object_get_data(G_OBJECT(activated), "ombly-id")));
                             }),
                             callback);
            gtk_menu_shell_append(GTK_MENU_SHELL(menu), entry);
        }
        gtk_widget_show_all(menu);
        gtk_menu_attach_to_widget(GTK_MENU(menu), GTK_WIDGET(parent), nullptr);
        g_signal_connect(menu, "deactivate", G_CALLBACK(+[](GtkMenuShell* shell, gpointer) {
                             // Destroyed once the activation has been delivered.
                             g_idle_add(+[](gpointer m) -> gboolean {
                                 gtk_widget_destroy(GTK_WIDGET(m));
                                 return G_SOURCE_REMOVE;
                             }, shell);
                         }),
                         nullptr);
        // Invoked from a page, there is no triggering event: place the menu at the pointer.
        GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(parent));
        GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(surface)));
        int x = 0, y = 0;
        gdk_window_get_device_position(surface, pointer, &x, &y, nullptr);
        const GdkRectangle at{x, y, 1, 1};
        gtk_menu_popup_at_rect(GTK_MENU(menu), surface, &at, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, nullptr);
    });
}

void GtkDialogs::show_message_now(const std::string& title, const std::string& message) {
    GtkWidget* dialog =
        gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_INFO, GTK_BUTTONS_OK, "%s", message.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
    gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
}

}  // namespace ombly::gui
