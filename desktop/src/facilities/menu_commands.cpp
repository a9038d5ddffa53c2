#include "facilities/menu_commands.h"

#include <map>
#include <memory>
#include <mutex>

#include "facilities/facility_arguments.h"
#include "facilities/facility_command_arguments.h"
#include "json/writer.h"

namespace ombly::desktop {

namespace {

struct Menus {
    std::mutex lock;
    std::uint64_t next = 1;
    std::map<std::uint64_t, std::vector<gui::MenuItem>> menus;
};

std::vector<gui::MenuItem> items_of(const json::Value& items) {
    std::vector<gui::MenuItem> out;
    if (!items.is_array()) return out;
    for (const json::Value& item : items.as_array()) {
        const json::Value* id = item.find("id");
        const json::Value* text = item.find("text");
        const json::Value* enabled = item.find("enabled");
        if (!id || !id->is_string() || !text || !text->is_string()) continue;
        out.push_back({id->as_string(), text->as_string(), !enabled || !enabled->is_bool() || enabled->as_bool()});
    }
    return out;
}

}  // namespace

void register_menu_commands(gui::Application& app) {
    auto menus = std::make_shared<Menus>();
    gui::Application* a = &app;
    register_facility_command<MenuArgs>(app, "plugin:menu|new", [menus](gui::Invocation& call, const MenuArgs& args) {
        std::lock_guard lock(menus->lock);
        const std::uint64_t rid = menus->next++;
        menus->menus[rid] = items_of(args.items);
        call.responder.resolve(std::to_string(rid));
    });
    register_facility_command<MenuArgs>(app, "plugin:menu|append", [menus](gui::Invocation& call,
                                                                            const MenuArgs& args) {
        const auto& rid = args.rid;
        std::lock_guard lock(menus->lock);
        auto it = rid ? menus->menus.find(*rid) : menus->menus.end();
        if (it == menus->menus.end()) return call.responder.reject_message("The menu does not exist.");
        for (gui::MenuItem& item : items_of(args.items)) it->second.push_back(std::move(item));
        call.responder.resolve("null");
    });
    register_facility_command<MenuArgs>(app, "plugin:menu|items", [menus](gui::Invocation& call,
                                                                           const MenuArgs& args) {
        const auto& rid = args.rid;
        std::lock_guard lock(menus->lock);
        auto it = rid ? menus->menus.find(*rid) : menus->menus.end();
        if (it == menus->menus.end()) return call.responder.reject_message("The menu does not exist.");
        json::Array out;
        for (const gui::MenuItem& item : it->second) {
            json::Object entry;
            entry.append_new("id", item.id);
            entry.append_new("text", item.text);
            entry.append_new("enabled", item.enabled);
            out.emplace_back(std::move(entry));
        }
        call.responder.resolve(json::write(json::Value(std::move(out))).value());
    });
    register_facility_command<MenuArgs>(app, "plugin:menu|popup", [menus, a](gui::Invocation& call,
                                                                              const MenuArgs& args) {
        const auto& rid = args.rid;
        std::vector<gui::MenuItem> items;
        {
            std::lock_guard lock(menus->lock);
            auto it = rid ? menus->menus.find(*rid) : menus->menus.end();
            if (it == menus->menus.end()) return call.responder.reject_message("The menu does not exist.");
            items = it->second;
        }
        const std::string webview = call.caller.webview_label;
        a->popup_menu(call.caller.window_label, std::move(items), [a, webview](const std::string& id) {
            std::string payload;
            json::append_string(payload, id);
            (void)a->emit("menu-event", payload, webview);
        });
        call.responder.resolve("null");
    });
}

}  // namespace ombly::desktop
