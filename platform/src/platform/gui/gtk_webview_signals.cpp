#include "platform/gui/gtk_webview_signals.h"

#include "json/reader.h"
#include "json/writer.h"
#include "platform/gui/opener.h"

namespace ombly::gui {

namespace {

std::string json_string(std::string_view text) {
    std::string out;
    if (!json::append_string(out, text)) out = "\"\"";
    return out;
}

// A message from a page: {"cmd": name, "args": object}. The caller is the window that holds
// the webview; nothing in the message can name another.
gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer data) {
    auto* entry = static_cast<WindowEntry*>(data);
    GtkWindows* windows = entry->owner;
    const WindowServices& services = windows->services();
    const GtkMainThread* main = &services.main;
    webkit_script_message_reply_ref(reply);
    JSCContext* js = jsc_value_get_context(value);
    g_object_ref(js);
    Responder responder([main, reply, js](bool ok, std::string payload) {
        std::string text = std::string(ok ? "{\"ok\":true,\"value\":" : "{\"ok\":false,\"error\":") + payload + "}";
        main->post([reply, js, text = std::move(text)] {
            JSCValue* answer = jsc_value_new_string(js, text.c_str());
            webkit_script_message_reply_return_value(reply, answer);
            g_object_unref(answer);
            webkit_script_message_reply_unref(reply);
            g_object_unref(js);
        });
    });

    Invocation invocation;
    invocation.responder = responder;
    invocation.caller.window_label = entry->label;
    invocation.caller.webview_label = entry->label;
    const gchar* uri = webkit_web_view_get_uri(entry->view);
    invocation.caller.page_url = uri ? uri : "";
    invocation.caller.app_origin = invocation.caller.page_url.rfind(services.options.app_scheme + "://localhost/", 0) == 0;
    invocation.caller.top_frame = true;  // app pages forbid frames (frame-src 'none')
    const std::string webview = entry->label;
    invocation.channel_sender = [windows, main, webview](const std::string& id, std::string message) {
        const std::string script =
            "window.__OMBLY__&&window.__OMBLY__.__channel(" + json_string(id) + "," + message + ");";
        main->post([windows, webview, script] { windows->evaluate_now(webview, script); });
    };

    gchar* raw = jsc_value_is_string(value) ? jsc_value_to_string(value) : nullptr;
    std::string text = raw ? raw : "";
    g_free(raw);
    auto parsed = json::parse(text);
    const json::Value* command = parsed ? parsed->find("cmd") : nullptr;
    if (!command || !command->is_string()) {
        responder.reject_message("invalid invocation");
        return TRUE;
    }
    invocation.command = command->as_string();
    const json::Value* args = parsed->find("args");
    invocation.args = (args && args->is_object()) ? *args : json::Value(json::Object{});
    services.router.dispatch(invocation);
    return TRUE;
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer data) {
    auto* entry = static_cast<WindowEntry*>(data);
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
        return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const std::string uri = webkit_uri_request_get_uri(request);
    const bool same_origin = uri.rfind(entry->origin, 0) == 0;
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && same_origin) return FALSE;
    // Anything else leaves the window: web links open in the user's browser.
    webkit_policy_decision_ignore(decision);
    if (uri.rfind("https://", 0) == 0 || uri.rfind("http://", 0) == 0 || uri.rfind("mailto:", 0) == 0)
        (void)open_url(uri);
    return TRUE;
}

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    auto* entry = static_cast<WindowEntry*>(data);
    if (event != WEBKIT_LOAD_STARTED) return;
    // A new document has no listeners yet.
    entry->owner->services().listeners.forget(entry->label);
}

}  // namespace

void connect_page_messages(WindowEntry& entry, WebKitUserContentManager* content) {
    webkit_user_content_manager_register_script_message_handler_with_reply(content, "ombly", nullptr);
    g_signal_connect(content, "script-message-with-reply-received::ombly", G_CALLBACK(&on_message), &entry);
}

void connect_webview_signals(WindowEntry& entry) {
    g_signal_connect(entry.view, "decide-policy", G_CALLBACK(&on_decide_policy), &entry);
    g_signal_connect(entry.view, "load-changed", G_CALLBACK(&on_load_changed), &entry);
}

}  // namespace ombly::gui
