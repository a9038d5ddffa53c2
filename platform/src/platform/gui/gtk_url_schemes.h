// The webviews' web context and the URI schemes it serves: the application's own pages from
// the asset table, under the content security policy, and the schemes registered later.
#pragma once

#include <webkit2/webkit2.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gui/application.h"

namespace ombly::gui {

class GtkUrlSchemes {
public:
    explicit GtkUrlSchemes(const AppOptions& options);
    ~GtkUrlSchemes();
    GtkUrlSchemes(const GtkUrlSchemes&) = delete;
    GtkUrlSchemes& operator=(const GtkUrlSchemes&) = delete;

    WebKitWebContext* context() const { return context_; }
    void register_scheme(const std::string& scheme, Application::SchemeHandler handler);

private:
    struct SchemeEntry {
        Application::SchemeHandler handler;
    };

    static void serve_app_asset(WebKitURISchemeRequest* request, gpointer data);
    static void serve_scheme(WebKitURISchemeRequest* request, gpointer data);

    const AppOptions& options_;
    WebKitWebContext* context_ = nullptr;
    std::vector<std::unique_ptr<SchemeEntry>> schemes_;
};

}  // namespace ombly::gui
