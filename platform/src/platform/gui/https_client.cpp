#include "platform/gui/https_client.h"

#include <libsoup/soup.h>

namespace ombly::gui {

namespace {

template <typename T>
struct GObjectOwner {
    T* object = nullptr;
    ~GObjectOwner() {
        if (object) g_object_unref(object);
    }
};

std::string take_message(GError* error) {
    std::string out = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    return out;
}

// Runs with `context` as the thread's default; every object dies before it is popped.
Result<std::string, std::string> exchange(const HttpsGet& request) {
    GObjectOwner<SoupSession> session{soup_session_new_with_options(
        "timeout", static_cast<guint>(request.timeout.count()), "idle-timeout", 5u, nullptr)};
    if (!request.extra_ca_file.empty()) {
        GError* error = nullptr;
        GTlsDatabase* database = g_tls_file_database_new(request.extra_ca_file.c_str(), &error);
        if (!database) return fail("Could not read the trusted certificate: " + take_message(error));
        soup_session_set_tls_database(session.object, database);
        g_object_unref(database);
    }
    GObjectOwner<SoupMessage> message{soup_message_new("GET", request.url.c_str())};
    if (!message.object) return fail("Invalid address: " + request.url);
    GError* error = nullptr;
    GObjectOwner<GInputStream> stream{soup_session_send(session.object, message.object, nullptr, &error)};
    if (!stream.object) return fail("Could not reach " + request.url + ": " + take_message(error));
    const guint status = soup_message_get_status(message.object);
    if (status != SOUP_STATUS_OK) return fail(request.url + " answered HTTP " + std::to_string(status));
    std::string body;
    char buffer[65536];
    for (;;) {
        const gssize n = g_input_stream_read(stream.object, buffer, sizeof buffer, nullptr, &error);
        if (n < 0) return fail("Could not read " + request.url + ": " + take_message(error));
        if (n == 0) break;
        body.append(buffer, static_cast<std::size_t>(n));
        if (body.size() > request.max_bytes)
            return fail(request.url + " sent more than " + std::to_string(request.max_bytes) + " bytes");
    }
    g_input_stream_close(stream.object, nullptr, nullptr);
    return body;
}

}  // namespace

Result<std::string, std::string> https_get(const HttpsGet& request) {
    if (request.url.rfind("https://", 0) != 0) return fail("Only HTTPS addresses are allowed: " + request.url);
    // A private main context keeps this synchronous exchange off the UI loop.
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    auto result = exchange(request);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    return result;
}

}  // namespace ombly::gui
