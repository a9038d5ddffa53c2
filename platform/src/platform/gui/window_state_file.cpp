#include "platform/gui/window_state_file.h"

#include <glib.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "json/reader.h"
#include "json/writer.h"

namespace ombly::gui {

void WindowStateFile::remember(const std::string& label, const WindowGeometry& w) {
    if (w.width <= 0 || w.height <= 0) return;
    SavedState& state = saved_[label];
    state.maximized = w.maximized;
    state.fullscreen = w.fullscreen;
    state.visible = w.visible;
    if (!w.maximized && !w.fullscreen) {
        state.width = w.width;
        state.height = w.height;
        state.x = w.x;
        state.y = w.y;
        state.has_position = w.placed;
    }
}

const SavedState* WindowStateFile::find(const std::string& label) const {
    auto it = saved_.find(label);
    return it == saved_.end() ? nullptr : &it->second;
}

void WindowStateFile::load() {
    if (path_.empty()) return;
    std::ifstream in(path_, std::ios::binary);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = json::parse(text.str());
    if (!parsed || !parsed->is_object()) return;
    for (const json::Member& member : parsed->as_object()) {
        const json::Value& v = member.value;
        auto number = [&](const char* key) {
            const json::Value* n = v.find(key);
            return n && n->is_integer() ? static_cast<int>(n->kind() == json::Kind::Int ? n->as_int() : n->as_uint()) : 0;
        };
        auto flag = [&](const char* key, bool fallback) {
            const json::Value* b = v.find(key);
            return b && b->is_bool() ? b->as_bool() : fallback;
        };
        SavedState state;
        state.width = number("width");
        state.height = number("height");
        state.x = number("x");
        state.y = number("y");
        state.has_position = v.find("x") != nullptr;
        state.maximized = flag("maximized", false);
        state.visible = flag("visible", true);
        state.fullscreen = flag("fullscreen", false);
        if (state.width > 0 && state.height > 0) saved_[member.key] = state;
    }
}

void WindowStateFile::write() const {
    if (path_.empty() || saved_.empty()) return;
    json::Object root;
    for (const auto& [label, state] : saved_) {
        json::Object entry;
        entry.append_new("width", state.width);
        entry.append_new("height", state.height);
        if (state.has_position) {
            entry.append_new("x", state.x);
            entry.append_new("y", state.y);
        }
        entry.append_new("maximized", state.maximized);
        entry.append_new("visible", state.visible);
        entry.append_new("fullscreen", state.fullscreen);
        root.append_new(label, json::Value(std::move(entry)));
    }
    auto text = json::write(json::Value(std::move(root)));
    if (!text) return;
    const std::string staging = path_ + ".tmp";
    g_autofree gchar* folder = g_path_get_dirname(staging.c_str());
    g_mkdir_with_parents(folder, 0700);
    {
        std::ofstream out(staging, std::ios::binary | std::ios::trunc);
        out << *text;
        if (!out) return;
    }
    std::rename(staging.c_str(), path_.c_str());
}

}  // namespace ombly::gui
