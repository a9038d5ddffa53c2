#include "facilities/key_value_store.h"

#include <fstream>
#include <sstream>

#include "facilities/facility_arguments.h"
#include "facilities/facility_command_arguments.h"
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

}  // namespace

void register_store_commands(gui::Application& app, std::shared_ptr<KeyValueStores> stores) {
    register_facility_command<StoreArgs>(app, "plugin:store|load", [stores](gui::Invocation& call,
                                                                            const StoreArgs& args) {
        auto rid = stores->load(args.path);
        if (!rid) return call.responder.reject_message(rid.error());
        call.responder.resolve(std::to_string(*rid));
    });
    register_facility_command<StoreArgs>(app, "plugin:store|get_store", [stores](gui::Invocation& call,
                                                                                 const StoreArgs& args) {
        auto rid = stores->find(args.path);
        call.responder.resolve(rid ? std::to_string(*rid) : "null");
    });
    // Commands on one loaded store: each answers what `work` leaves in `out`.
    using Work = std::function<void(const StoreArgs&, json::Object&, json::Value&)>;
    auto on_store = [&app, stores](const char* name, Work work) {
        register_facility_command<StoreArgs>(app, std::string("plugin:store|") + name,
                                             [stores, work](gui::Invocation& call, const StoreArgs& args) {
            if (!args.rid) return call.responder.reject_message("A store resource id is required.");
            json::Value out;
            auto done = stores->with(*args.rid, [&](json::Object& values) { work(args, values, out); });
            if (!done) return call.responder.reject_message(done.error());
            call.responder.resolve(text_of(out));
        });
    };
    on_store("set", [](const StoreArgs& args, json::Object& values, json::Value&) {
        values.insert(args.key, args.value);
    });
    on_store("get", [](const StoreArgs& args, json::Object& values, json::Value& out) {
        const json::Value* value = values.find(args.key);
        out = json::Value(json::Array{value ? *value : json::Value(), json::Value(value != nullptr)});
    });
    on_store("has", [](const StoreArgs& args, json::Object& values, json::Value& out) {
        out = json::Value(values.contains(args.key));
    });
    on_store("delete", [](const StoreArgs& args, json::Object& values, json::Value& out) {
        out = json::Value(values.erase(args.key));
    });
    for (const char* name : {"clear", "reset"})
        on_store(name, [](const StoreArgs&, json::Object& values, json::Value&) { values = json::Object{}; });
    on_store("keys", [](const StoreArgs&, json::Object& values, json::Value& out) {
        json::Array keys;
        for (const json::Member& m : values) keys.emplace_back(m.key);
        out = json::Value(std::move(keys));
    });
    on_store("values", [](const StoreArgs&, json::Object& values, json::Value& out) {
        json::Array items;
        for (const json::Member& m : values) items.push_back(m.value);
        out = json::Value(std::move(items));
    });
    on_store("entries", [](const StoreArgs&, json::Object& values, json::Value& out) {
        json::Array items;
        for (const json::Member& m : values) items.emplace_back(json::Array{json::Value(m.key), m.value});
        out = json::Value(std::move(items));
    });
    on_store("length", [](const StoreArgs&, json::Object& values, json::Value& out) {
        out = json::Value(static_cast<std::uint64_t>(values.size()));
    });
    register_facility_command<StoreArgs>(app, "plugin:store|save", [stores](gui::Invocation& call,
                                                                            const StoreArgs& args) {
        if (!args.rid) return call.responder.reject_message("A store resource id is required.");
        auto saved = stores->save(*args.rid);
        if (!saved) return call.responder.reject_message(saved.error());
        call.responder.resolve("null");
    });
    register_facility_command<StoreArgs>(app, "plugin:store|reload", [stores](gui::Invocation& call,
                                                                              const StoreArgs& args) {
        if (!args.rid) return call.responder.reject_message("A store resource id is required.");
        auto reloaded = stores->reload(*args.rid);
        if (!reloaded) return call.responder.reject_message(reloaded.error());
        call.responder.resolve("null");
    });
}

}  // namespace ombly::desktop
