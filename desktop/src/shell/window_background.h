// The workbench window's background colour: parsed from the page's "#rrggbb", stored in
// "window-background.json" of the local data folder, and used for every new workbench window.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "platform/gui/application.h"

namespace ombly::desktop {

inline constexpr gui::Rgba kDefaultWindowBackground{25, 26, 28, 255};

std::optional<gui::Rgba> parse_background_color(std::string_view text);
std::filesystem::path window_background_path(const std::filesystem::path& local_data);
// Never fails: anything unreadable gives the default colour.
gui::Rgba load_window_background(const std::filesystem::path& document);
// Writes nothing when the document already holds the colour.
Status<std::string> save_window_background(const std::filesystem::path& document, gui::Rgba color);

}  // namespace ombly::desktop
