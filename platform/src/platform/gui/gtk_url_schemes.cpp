#include "platform/gui/gtk_url_schemes.h"

#include <libsoup/soup.h>

namespace ombly::gui {

namespace {

void finish_with_error(WebKitURISchemeRequest* request, GIOErrorEnum code, const std::string& message) {
    GError* error = g_error_new(G_IO_ERROR, code, "%s", message.c_str());
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
}

void finish(WebKitURISchemeRequest* request, std::string body, const std::string& mime, const std::string& csp) {
    const gsize size = body.size();
    auto* owned = new std::string(std::move(body));
    GBytes* bytes = g_bytes_new_with_free_func(owned->data(), owned->size(),
                                               [](gpointer p) { delete static_cast<std::string*>(p); }, owned);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    g_bytes_unref(bytes);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(size));
    webkit_uri_scheme_response_set_content_type(response, mime.c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", mime.c_str());
    if (!csp.empty()) soup_message_headers_append(headers, "Content-Security-Policy", csp.c_str());
    soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
    webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
}

}  // namespace

GtkUrlSchemes::GtkUrlSchemes(const AppOptions& options) : options_(options) {
    if (!options_.webview_data_dir.empty()) {
        WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
            "base-data-directory", options_.webview_data_dir.c_str(), "base-cache-directory",
            options_.webview_cache_dir.empty() ? nullptr : options_.webview_cache_dir.c_str(), nullptr);
        context_ = webkit_web_context_new_with_website_data_manager(data);
        g_object_unref(data);
    } else {
        context_ = webkit_web_context_new();
    }
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context_);
    webkit_security_manager_register_uri_scheme_as_secure(security, options_.app_scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, options_.app_scheme.c_str());
    webkit_web_context_register_uri_scheme(context_, options_.app_scheme.c_str(), &GtkUrlSchemes::serve_app_asset, this,
                                           nullptr);
}

GtkUrlSchemes::~GtkUrlSchemes() {
    if (context_) g_object_unref(context_);
}

void GtkUrlSchemes::register_scheme(const std::string& scheme, Application::SchemeHandler handler) {
    auto owned = std::make_unique<SchemeEntry>(SchemeEntry{std::move(handler)});
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context_);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_web_context_register_uri_scheme(context_, scheme.c_str(), &GtkUrlSchemes::serve_scheme, owned.get(), nullptr);
    schemes_.push_back(std::move(owned));
}

void GtkUrlSchemes::serve_app_asset(WebKitURISchemeRequest* request, gpointer data) {
    auto* self = static_cast<GtkUrlSchemes*>(data);
    std::string path = webkit_uri_scheme_request_get_path(request);
    if (path.empty() || path == "/") path = "/index.html";
    const Asset* asset = self->options_.assets ? self->options_.assets->find(path) : nullptr;
    if (asset == nullptr) return finish_with_error(request, G_IO_ERROR_NOT_FOUND, "asset not found: " + path);
    auto body = decompress(*asset);
    if (!body) return finish_with_error(request, G_IO_ERROR_FAILED, body.error());
    finish(request, std::move(*body), std::string(asset->mime_type), self->options_.content_security_policy);
}

void GtkUrlSchemes::serve_scheme(WebKitURISchemeRequest* request, gpointer data) {
    auto* entry = static_cast<SchemeEntry*>(data);
    auto answer = entry->handler(webkit_uri_scheme_request_get_uri(request));
    if (!answer) return finish_with_error(request, G_IO_ERROR_NOT_FOUND, answer.error());
    finish(request, std::move(answer->first), answer->second, "");
}

}  // namespace ombly::gui
