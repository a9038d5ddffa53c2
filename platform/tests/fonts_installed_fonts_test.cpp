// The font catalogue: normalisation, matching and its JSON form; and the real fontconfig list.
#include <gtest/gtest.h>

#include "platform/fonts/installed_fonts.h"

#include "platform/text/case_mapping.h"

namespace ombly::platform::fonts {
namespace {

TEST(InstalledFonts, NormalisesSortsAndDropsCaseDuplicates) {
    std::vector<InstalledFont> raw = {
        {"  ", " Zeta ", "Regular", false},  {"Noms", "   ", "Regular", true},
        {"Äpfel", "apple Mono", "Regular", true}, {"x", "Apple mono", "Regular", false},
        {"Beta", "beta", "Regular", false},
    };
    auto fonts = normalize_font_catalogue(raw);
    ASSERT_EQ(fonts.size(), 3u);
    EXPECT_EQ(fonts[0].family, "apple Mono");  // the first of the case duplicates survives
    EXPECT_TRUE(fonts[0].is_monospace);
    EXPECT_EQ(fonts[1].family, "beta");
    EXPECT_EQ(fonts[2].family, "Zeta");
    EXPECT_EQ(fonts[2].name, "Zeta");  // a blank localized name falls back to the family

    EXPECT_TRUE(font_is_installed(fonts, "  APPLE MONO "));
    EXPECT_TRUE(font_is_installed(fonts, "äpfel"));
    EXPECT_FALSE(font_is_installed(fonts, "   "));
    EXPECT_FALSE(font_is_installed({}, "beta"));
    EXPECT_EQ(serialize_font_list({}), "[]");
    EXPECT_EQ(serialize_font_list({fonts[0]}),
              "[{\"name\":\"Äpfel\",\"family\":\"apple Mono\",\"style\":\"Regular\",\"is_monospace\":true}]");
    EXPECT_EQ(text::to_lower("ÄÖ İ"), "äö i̇");
}

TEST(InstalledFonts, ListsTheMachinesFamilies) {
    auto fonts = list_installed_fonts();
    ASSERT_TRUE(fonts) << fonts.error();
    for (std::size_t i = 1; i < fonts->size(); ++i)
        EXPECT_LT(text::to_lower((*fonts)[i - 1].family), text::to_lower((*fonts)[i].family));
    for (const InstalledFont& font : *fonts) EXPECT_FALSE(font.family.empty());
    if (!fonts->empty()) EXPECT_TRUE(font_is_installed(*fonts, fonts->front().family));
}

}  // namespace
}  // namespace ombly::platform::fonts
