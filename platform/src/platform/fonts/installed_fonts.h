// The catalogue of installed font families: names in English and in the user's language,
// and whether the regular face is monospaced.
#pragma once

#include <string>
#include <vector>

#include "base/result.h"

namespace ombly::platform::fonts {

struct InstalledFont {
    std::string name;    // in the user's language
    std::string family;  // in English, else the first name
    std::string style = "Regular";
    bool is_monospace = false;
};

// Every family fontconfig knows, normalised as `normalize_font_catalogue` does.
Result<std::vector<InstalledFont>, std::string> list_installed_fonts();

// Trims names, drops nameless families, sorts by the lower-cased family (stable, by UTF-8
// bytes) and keeps the first of families that differ only in letter case.
std::vector<InstalledFont> normalize_font_catalogue(std::vector<InstalledFont> fonts);

// True when the trimmed, lower-cased name equals some family or, failing that, some name.
bool font_is_installed(const std::vector<InstalledFont>& fonts, const std::string& requested);

// [{"name":..,"family":..,"style":..,"is_monospace":..}, ...]
std::string serialize_font_list(const std::vector<InstalledFont>& fonts);

}  // namespace ombly::platform::fonts
