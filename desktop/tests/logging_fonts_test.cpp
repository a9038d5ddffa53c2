#include <gtest/gtest.h>

#include "logging/system_font_catalog.h"

namespace ombly::logging {
namespace {

TEST(SystemFontCatalog, CleansSortsAndDeduplicates) {
    const std::vector<SystemFont> fonts = build_font_catalog({
        {"  Noto Sans ", "Noto Sans Localised", false},
        {"monospace font", "   ", true},
        {"Mono", "Mono", true},
        {"DejaVu", "DejaVu", false},
        {"dejavu", "second dejavu", true},
        {"   ", "nameless", false},
    });
    ASSERT_EQ(fonts.size(), 4u);
    EXPECT_EQ(fonts[0].family, "DejaVu");
    EXPECT_FALSE(fonts[0].is_monospace);
    EXPECT_EQ(fonts[1].family, "Mono");
    EXPECT_EQ(fonts[2].family, "monospace font");
    EXPECT_EQ(fonts[2].name, "monospace font");
    EXPECT_EQ(fonts[3].name, "Noto Sans Localised");
    for (const SystemFont& font : fonts) EXPECT_EQ(font.style, "Regular");
    EXPECT_TRUE(same_family_name("DejaVu Sans", "dejavu sans"));
}

TEST(SystemFontCatalog, ListsTheInstalledFamilies) {
    auto fonts = system_font_catalog();
    ASSERT_TRUE(fonts) << fonts.error();
    for (std::size_t i = 1; i < fonts->size(); ++i) EXPECT_FALSE(same_family_name((*fonts)[i - 1].family, (*fonts)[i].family));
    const json::Value encoded = encode_fonts(*fonts);
    ASSERT_EQ(encoded.as_array().size(), fonts->size());
}

}  // namespace
}  // namespace ombly::logging
