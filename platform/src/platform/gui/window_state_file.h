// The remembered size, position and state of each window, read at start and written when a
// window goes and when the application ends (".window-state.json").
#pragma once

#include <map>
#include <string>

namespace ombly::gui {

// A window's geometry and state as its events report them.
struct WindowGeometry {
    int x = 0, y = 0, width = 0, height = 0;
    bool maximized = false, fullscreen = false, visible = true, placed = false;
};

struct SavedState {
    int x = 0, y = 0, width = 0, height = 0;
    bool maximized = false, visible = true, fullscreen = false, has_position = false;
};

class WindowStateFile {
public:
    // An empty path keeps nothing.
    explicit WindowStateFile(std::string path) : path_(std::move(path)) {}

    void load();
    void write() const;
    // Takes a window's current geometry; size and position only while it is neither maximized
    // nor full-screen, nothing before it had a size.
    void remember(const std::string& label, const WindowGeometry& geometry);
    const SavedState* find(const std::string& label) const;

private:
    std::string path_;
    std::map<std::string, SavedState> saved_;
};

}  // namespace ombly::gui
