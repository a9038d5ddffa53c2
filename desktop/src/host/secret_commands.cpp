// The secret commands: keyring calls are blocking D-Bus round trips, so they leave the window
// thread and answer from a worker; values are wiped once answered and never logged.
#include "host/host_commands.h"
#include "json/writer.h"
#include "platform/secrets/secure_secrets.h"
#include "shell/command_arguments.h"

namespace ombly::desktop {

namespace secrets = platform::secrets;

namespace {

secrets::SecretStore& keyring() {
    static std::unique_ptr<secrets::SecretStore> store = secrets::make_keyring_store();
    return *store;
}

std::string json_string(const std::string& text) {
    std::string out;
    json::append_string(out, text);
    return out;
}

void get_secure_secret(CommandCall& call, const SecretKeyArgs& args) {
    call.shell.app.spawn([responder = call.invocation.responder, service = call.shell.identifier, key = args.key] {
        auto found = secrets::get_secure_secret(keyring(), service, key);
        if (!found) return responder.reject_message(found.error());
        if (!*found) return responder.resolve("null");
        std::string text = json_string((*found)->view());
        responder.resolve(text);
        secrets::wipe_string(text);
    });
}

void store_secure_secret(CommandCall& call, StoreSecretArgs& args) {
    std::string value = args.value;
    // The decoded copies of the value are wiped; only the moved-out one lives on, until stored.
    secrets::wipe_string(args.value);
    if (json::Object* raw = call.invocation.args.if_object())
        if (json::Value* argument = raw->find("value"); argument && argument->is_string())
            secrets::wipe_string(argument->as_string());
    call.shell.app.spawn([responder = call.invocation.responder, service = call.shell.identifier,
                          key = args.key, value = std::make_shared<secrets::SecretText>(std::move(value))] {
        auto stored = secrets::store_secure_secret(keyring(), service, key, value->view());
        if (!stored) return responder.reject_message(stored.error());
        responder.resolve("null");
    });
}

void remove_secure_secret(CommandCall& call, const SecretKeyArgs& args) {
    call.shell.app.spawn([responder = call.invocation.responder, service = call.shell.identifier, key = args.key] {
        auto removed = secrets::remove_secure_secret(keyring(), service, key);
        if (!removed) return responder.reject_message(removed.error());
        responder.resolve("null");
    });
}

}  // namespace

void add_secret_commands(UiCommandSurface& surface) {
    surface.add_body("get_secure_secret", &get_secure_secret);
    surface.add_body("store_secure_secret", &store_secure_secret);
    surface.add_body("remove_secure_secret", &remove_secure_secret);
}

}  // namespace ombly::desktop
