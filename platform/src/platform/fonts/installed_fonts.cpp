#include "platform/fonts/installed_fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

#include "base/text/lossy_decode.h"
#include "base/text/trim.h"
#include "platform/text/case_mapping.h"

namespace ombly::platform::fonts {

namespace {

// Font names are meant to be UTF-8; any other bytes become U+FFFD.
std::string trim(const std::string& text) {
    const std::string decoded = ombly::text::decode_utf8_lossy(text);
    return std::string(ombly::text::trim_unicode_white_space(decoded));
}

// The user's language from the locale environment ("de_DE.UTF-8" -> "de").
std::string user_language() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        std::string language(value);
        language = language.substr(0, language.find_first_of("_.@"));
        if (language == "C" || language == "POSIX") return "en";
        return language;
    }
    return "en";
}

struct PatternFree {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct ObjectSetFree {
    void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};
struct FontSetFree {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};

// The family name listed for `language` (matched on its leading letters), else the first.
std::string family_name_for(FcPattern* font, const std::string& language) {
    FcChar8* name = nullptr;
    FcChar8* lang = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (FcPatternGetString(font, FC_FAMILYLANG, i, &lang) != FcResultMatch) continue;
        const std::string tag(reinterpret_cast<const char*>(lang));
        if (tag == language || tag.rfind(language + "-", 0) == 0) return reinterpret_cast<const char*>(name);
    }
    if (FcPatternGetString(font, FC_FAMILY, 0, &name) == FcResultMatch) return reinterpret_cast<const char*>(name);
    return {};
}

bool is_regular(FcPattern* font) {
    int weight = 0;
    int slant = 0;
    return FcPatternGetInteger(font, FC_WEIGHT, 0, &weight) == FcResultMatch && weight == FC_WEIGHT_REGULAR &&
           FcPatternGetInteger(font, FC_SLANT, 0, &slant) == FcResultMatch && slant == FC_SLANT_ROMAN;
}

bool is_mono(FcPattern* font) {
    int spacing = FC_PROPORTIONAL;
    return FcPatternGetInteger(font, FC_SPACING, 0, &spacing) == FcResultMatch && spacing >= FC_MONO;
}

}  // namespace

Result<std::vector<InstalledFont>, std::string> list_installed_fonts() {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return fail(std::string("Font configuration unavailable"));
    std::unique_ptr<FcPattern, PatternFree> pattern(FcPatternCreate());
    std::unique_ptr<FcObjectSet, ObjectSetFree> objects(
        FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_SPACING, FC_WEIGHT, FC_SLANT, nullptr));
    std::unique_ptr<FcFontSet, FontSetFree> set(FcFontList(config, pattern.get(), objects.get()));
    FcConfigDestroy(config);
    if (!set) return fail(std::string("Font configuration returned no font list"));

    const std::string language = user_language();
    // One record per family (its English name), in the order fontconfig lists them; the
    // regular face decides the spacing, else the first face seen.
    std::vector<InstalledFont> fonts;
    std::map<std::string, std::pair<std::size_t, bool>> seen;  // family -> (index, regular face seen)
    for (int i = 0; i < set->nfont; ++i) {
        FcPattern* font = set->fonts[i];
        InstalledFont record{family_name_for(font, language), family_name_for(font, "en"), "Regular", is_mono(font)};
        auto it = seen.find(record.family);
        if (it == seen.end()) {
            seen[record.family] = {fonts.size(), is_regular(font)};
            fonts.push_back(std::move(record));
        } else if (!it->second.second && is_regular(font)) {
            fonts[it->second.first].is_monospace = record.is_monospace;
            it->second.second = true;
        }
    }
    return normalize_font_catalogue(std::move(fonts));
}

std::vector<InstalledFont> normalize_font_catalogue(std::vector<InstalledFont> fonts) {
    for (InstalledFont& font : fonts) {
        font.family = trim(font.family);
        font.name = trim(font.name);
        if (font.name.empty()) font.name = font.family;
    }
    std::erase_if(fonts, [](const InstalledFont& font) { return font.family.empty(); });
    std::vector<std::pair<std::string, InstalledFont>> keyed;
    for (InstalledFont& font : fonts) keyed.emplace_back(text::to_lower(font.family), std::move(font));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<InstalledFont> out;
    std::string last;
    for (auto& [key, font] : keyed) {
        if (!out.empty() && key == last) continue;
        last = key;
        out.push_back(std::move(font));
    }
    return out;
}

bool font_is_installed(const std::vector<InstalledFont>& fonts, const std::string& requested) {
    const std::string wanted = text::to_lower(trim(requested));
    for (const InstalledFont& font : fonts)
        if (text::to_lower(font.family) == wanted) return true;
    for (const InstalledFont& font : fonts)
        if (text::to_lower(font.name) == wanted) return true;
    return false;
}

namespace {

void append_json_string(std::string& out, const std::string& text) {
    out += '"';
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            static const char* hex = "0123456789abcdef";
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

}  // namespace

std::string serialize_font_list(const std::vector<InstalledFont>& fonts) {
    std::string out = "[";
    for (const InstalledFont& font : fonts) {
        if (out.size() > 1) out += ',';
        out += "{\"name\":";
        append_json_string(out, font.name);
        out += ",\"family\":";
        append_json_string(out, font.family);
        out += ",\"style\":";
        append_json_string(out, font.style);
        out += ",\"is_monospace\":";
        out += font.is_monospace ? "true" : "false";
        out += '}';
    }
    return out + "]";
}

}  // namespace ombly::platform::fonts
