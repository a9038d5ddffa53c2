#include "logging/system_font_catalog.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "diagnostics/lower_case.h"

namespace ombly::logging {

namespace {

std::string trim(std::string_view text) {
    auto space = [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && space(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && space(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return std::string(text);
}

// The user's language as fontconfig names it ("de" of "de_DE.UTF-8"); English without one.
std::string user_language() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        std::string language(value);
        language = language.substr(0, language.find_first_of("_.@"));
        if (language == "C" || language == "POSIX") return "en";
        return language;
    }
    return "en";
}

// The family's name in `language` (compared by prefix, "en" matches "en-us"), else its first.
std::string family_name_in(FcPattern* pattern, const std::string& language) {
    FcChar8* first = nullptr;
    for (int i = 0;; ++i) {
        FcChar8* name = nullptr;
        if (FcPatternGetString(pattern, FC_FAMILY, i, &name) != FcResultMatch) break;
        if (i == 0) first = name;
        FcChar8* lang = nullptr;
        if (FcPatternGetString(pattern, FC_FAMILYLANG, i, &lang) == FcResultMatch &&
            std::string(reinterpret_cast<const char*>(lang)).rfind(language, 0) == 0)
            return reinterpret_cast<const char*>(name);
    }
    return first ? reinterpret_cast<const char*>(first) : "";
}

}  // namespace

bool same_family_name(std::string_view a, std::string_view b) { return diagnostics::to_lower(a) == diagnostics::to_lower(b); }

std::vector<SystemFont> build_font_catalog(std::vector<EnumeratedFamily> families) {
    std::vector<std::pair<std::string, SystemFont>> keyed;
    for (EnumeratedFamily& family : families) {
        SystemFont font;
        font.family = trim(family.family);
        font.name = trim(family.display_name);
        if (font.name.empty()) font.name = font.family;
        font.is_monospace = family.is_monospace;
        if (font.family.empty()) continue;
        keyed.emplace_back(diagnostics::to_lower(font.family), std::move(font));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<SystemFont> fonts;
    const std::string* last = nullptr;
    for (auto& [key, font] : keyed) {
        if (last && *last == key) continue;
        last = &key;
        fonts.push_back(std::move(font));
    }
    return fonts;
}

Result<std::vector<SystemFont>, std::string> system_font_catalog() {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return fail(std::string("Fontconfig font catalog unavailable"));
    FcPattern* everything = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_SPACING, FC_WEIGHT, FC_SLANT, nullptr);
    FcFontSet* set = FcFontList(config, everything, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(everything);
    if (!set) {
        FcConfigDestroy(config);
        return fail(std::string("Fontconfig returned no font collection"));
    }
    const std::string language = user_language();
    // One entry per English family name, in enumeration order; the regular face decides the
    // spacing, any face when there is no regular one.
    struct Family {
        EnumeratedFamily names;
        bool has_regular = false;
    };
    std::vector<Family> families;
    std::map<std::string, std::size_t> index;
    for (int i = 0; i < set->nfont; ++i) {
        FcPattern* face = set->fonts[i];
        const std::string english = family_name_in(face, "en");
        int spacing = FC_PROPORTIONAL, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(face, FC_SPACING, 0, &spacing);
        FcPatternGetInteger(face, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(face, FC_SLANT, 0, &slant);
        const bool regular = weight == FC_WEIGHT_REGULAR && slant == FC_SLANT_ROMAN;
        const bool mono = spacing >= FC_MONO;
        auto [it, inserted] = index.emplace(english, families.size());
        if (inserted) {
            families.push_back({{english, family_name_in(face, language), mono}, regular});
        } else if (regular && !families[it->second].has_regular) {
            families[it->second].names.is_monospace = mono;
            families[it->second].has_regular = true;
        }
    }
    FcFontSetDestroy(set);
    FcConfigDestroy(config);
    std::vector<EnumeratedFamily> enumerated;
    for (Family& family : families) enumerated.push_back(std::move(family.names));
    return build_font_catalog(std::move(enumerated));
}

json::Value encode_fonts(const std::vector<SystemFont>& fonts) {
    json::Array items;
    for (const SystemFont& font : fonts) {
        json::Object object;
        object.append_new("name", font.name);
        object.append_new("family", font.family);
        object.append_new("style", font.style);
        object.append_new("is_monospace", font.is_monospace);
        items.push_back(json::Value(std::move(object)));
    }
    return json::Value(std::move(items));
}

}  // namespace ombly::logging
