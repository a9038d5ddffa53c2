// The installed font families as the web UI sees them: display name in the user's language,
// English family name, and whether the regular face is monospaced. Enumerated afresh on every
// call through fontconfig; sorted and de-duplicated by the lower-case family name.
#pragma once

#include <string>
#include <vector>

#include "base/result.h"
#include "json/value.h"

namespace ombly::logging {

struct SystemFont {
    std::string name;
    std::string family;
    std::string style = "Regular";
    bool is_monospace = false;
};

// One family as enumerated, before cleaning, sorting and de-duplication.
struct EnumeratedFamily {
    std::string family;
    std::string display_name;
    bool is_monospace = false;
};

Result<std::vector<SystemFont>, std::string> system_font_catalog();
// Trims, fills empty display names, drops nameless families, sorts and de-duplicates.
std::vector<SystemFont> build_font_catalog(std::vector<EnumeratedFamily> families);
bool same_family_name(std::string_view a, std::string_view b);

json::Value encode_fonts(const std::vector<SystemFont>& fonts);

}  // namespace ombly::logging
