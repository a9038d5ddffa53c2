#include "facilities/key_value_store.h"

#include <fstream>
#include <sstream>

#include "json/reader.h"
#include "json/writer.h"
#include "platform/process/system_text.h"

namespace ombly::desktop {

namespace {

// The name becomes a file path for std::filesystem and the file streams, so the platform's
// check refuses a name that the system would cut short at a NUL.
bool safe_name(const std::string& name) {
    if (name.empty() || name.front() == '/' || !platform::check_system_text(name)) return false;
    for (const auto& part : std::filesystem::path(name))
        if (part == ".." || part == ".") return false;
    return true;
}

}  // namespace

Result<json::Object, std::string> KeyValueStores::read_file(const std::string& name) const {
    std::ifstream in(folder_ / name, std::ios::binary);
    if (!in) return json::Object{};
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = json::parse(text.str());
    if (!parsed || !parsed->is_object()) return fail("The store " + name + " does not hold a JSON object.");
    return std::move(parsed->as_object());
}

Result<std::uint64_t, std::string> KeyValueStores::load(const std::string& name) {
    if (!safe_name(name)) return fail("A store name must be a relative path inside the application folder: " + name);
    if (auto existing = find(name)) return *existing;
    auto values = read_file(name);
    if (!values) return fail(values.error());
    std::lock_guard lock(mutex_);
    for (const auto& [rid, store] : stores_)
        if (store.name == name) return rid;
    const std::uint64_t rid = next_++;
    stores_.emplace(rid, Store{name, std::move(*values)});
    return rid;
}

std::optional<std::uint64_t> KeyValueStores::find(const std::string& name) {
    std::lock_guard lock(mutex_);
    for (const auto& [rid, store] : stores_)
        if (store.name == name) return rid;
    return std::nullopt;
}

Status<std::string> KeyValueStores::with(std::uint64_t rid, const std::function<void(json::Object&)>& work) {
    std::lock_guard lock(mutex_);
    auto it = stores_.find(rid);
    if (it == stores_.end()) return fail(std::string("The store is not loaded."));
    work(it->second.values);
    return Ok{};
}

Status<std::string> KeyValueStores::save(std::uint64_t rid) {
    std::string name, text;
    {
        std::lock_guard lock(mutex_);
        auto it = stores_.find(rid);
        if (it == stores_.end()) return fail(std::string("The store is not loaded."));
        name = it->second.name;
        auto written = json::write(json::Value(it->second.values));
        if (!written) return fail(written.error().description);
        text = std::move(*written);
    }
    const std::filesystem::path target = folder_ / name;
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    const std::filesystem::path staging = target.string() + ".tmp";
    {
        std::ofstream out(staging, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) return fail("Could not write the store " + name);
    }
    std::filesystem::rename(staging, target, error);
    if (error) return fail("Could not write the store " + name + ": " + error.message());
    return Ok{};
}

Status<std::string> KeyValueStores::reload(std::uint64_t rid) {
    std::string name;
    {
        std::lock_guard lock(mutex_);
        auto it = stores_.find(rid);
        if (it == stores_.end()) return fail(std::string("The store is not loaded."));
        name = it->second.name;
    }
    auto values = read_file(name);
    if (!values) return fail(values.error());
    return with(rid, [&](json::Object& current) { current = std::move(*values); });
}

namespace {

std::string text_of(const json::Value& value) {
    auto text = json::write(value);
    return text ? std::move(*text) : std::string("null");
}

std::optional<std::uint64_t> rid_of(const gui::Invocation& call) {
    const json::Value* rid = call.args.find("rid");
    if (!rid || rid->kind() != json::Kind::Uint) return std::nullopt;
    return rid->as_uint();
}

std::string key_of(const gui::Invocation& call) {
    const json::Value* key = call.args.find("key");
    return key && key->is_string() ? key->as_string() : std::string();
}

}  // namespace

void register_store_commands(gui::Application& app, std::shared_ptr<KeyValueStores> stores) {
    auto name_of = [](const gui::Invocation& call) {
        const json::Value* path = call.args.find("path");
        return path && path->is_string() ? path->as_string() : std::string();
    };
    app.register_plugin_command("plugin:store|load", [stores, name_of](gui::Invocation& call) {
        auto rid = stores->load(name_of(call));
        if (!rid) return call.responder.reject_message(rid.error());
        call.responder.resolve(std::to_string(*rid));
    });
    app.register_plugin_command("plugin:store|get_store", [stores, name_of](gui::Invocation& call) {
        auto rid = stores->find(name_of(call));
        call.responder.resolve(rid ? std::to_string(*rid) : "null");
    });
    // Commands on one loaded store: each answers what `work` leaves in `out`.
    using Work = std::function<void(const gui::Invocation&, json::Object&, json::Value&)>;
    auto on_store = [&app, stores](const char* name, Work work) {
        app.register_plugin_command(std::string("plugin:store|") + name, [stores, work](gui::Invocation& call) {
            auto rid = rid_of(call);
            if (!rid) return call.responder.reject_message("A store resource id is required.");
            json::Value out;
            auto done = stores->with(*rid, [&](json::Object& values) { work(call, values, out); });
            if (!done) return call.responder.reject_message(done.error());
            call.responder.resolve(text_of(out));
        });
    };
    on_store("set", [](const gui::Invocation& call, json::Object& values, json::Value&) {
        const json::Value* value = call.args.find("value");
        values.insert(key_of(call), value ? *value : json::Value());
    });
    on_store("get", [](const gui::Invocation& call, json::Object& values, json::Value& out) {
        const json::Value* value = values.find(key_of(call));
        out = json::Value(json::Array{value ? *value : json::Value(), json::Value(value != nullptr)});
    });
    on_store("has", [](const gui::Invocation& call, json::Object& values, json::Value& out) {
        out = json::Value(values.contains(key_of(call)));
    });
    on_store("delete", [](const gui::Invocation& call, json::Object& values, json::Value& out) {
        out = json::Value(values.erase(key_of(call)));
    });
    for (const char* name : {"clear", "reset"})
        on_store(name, [](const gui::Invocation&, json::Object& values, json::Value&) { values = json::Object{}; });
    on_store("keys", [](const gui::Invocation&, json::Object& values, json::Value& out) {
        json::Array keys;
        for (const json::Member& m : values) keys.emplace_back(m.key);
        out = json::Value(std::move(keys));
    });
    on_store("values", [](const gui::Invocation&, json::Object& values, json::Value& out) {
        json::Array items;
        for (const json::Member& m : values) items.push_back(m.value);
        out = json::Value(std::move(items));
    });
    on_store("entries", [](const gui::Invocation&, json::Object& values, json::Value& out) {
        json::Array items;
        for (const json::Member& m : values) items.emplace_back(json::Array{json::Value(m.key), m.value});
        out = json::Value(std::move(items));
    });
    on_store("length", [](const gui::Invocation&, json::Object& values, json::Value& out) {
        out = json::Value(static_cast<std::uint64_t>(values.size()));
    });
    app.register_plugin_command("plugin:store|save", [stores](gui::Invocation& call) {
        auto rid = rid_of(call);
        if (!rid) return call.responder.reject_message("A store resource id is required.");
        auto saved = stores->save(*rid);
        if (!saved) return call.responder.reject_message(saved.error());
        call.responder.resolve("null");
    });
    app.register_plugin_command("plugin:store|reload", [stores](gui::Invocation& call) {
        auto rid = rid_of(call);
        if (!rid) return call.responder.reject_message("A store resource id is required.");
        auto reloaded = stores->reload(*rid);
        if (!reloaded) return call.responder.reject_message(reloaded.error());
        call.responder.resolve("null");
    });
}

}  // namespace ombly::desktop
