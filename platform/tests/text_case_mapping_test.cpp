#include "platform/text/case_mapping.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace ombly::platform::text {
namespace {

struct MappingCase {
    std::string_view name;
    std::string_view input;
    std::string_view lower;
    std::string_view upper;
    std::string_view simple_lower;
};

// Full mappings may change the number of characters and replace ill-formed sequences with one
// U+FFFD each; the simple mapping keeps lengths close and the ill-formed bytes untouched.
const MappingCase kCases[] = {
    {"ascii", "Git Status", "git status", "GIT STATUS", "git status"},
    {"latin", "\xC3\x89t\xC3\xA9", "\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9"},
    {"dotted capital I: full mapping adds a combining dot", "\xC4\xB0", "i\xCC\x87", "\xC4\xB0", "i"},
    {"root locale: I lowers to i, not dotless", "I", "i", "I", "i"},
    {"sharp s uppercases to two letters", "stra\xC3\x9F" "e", "stra\xC3\x9F" "e", "STRASSE", "stra\xC3\x9F" "e"},
    {"final sigma", "\xCE\x9F\xCE\xA3", "\xCE\xBF\xCF\x82", "\xCE\x9F\xCE\xA3", "\xCE\xBF\xCF\x83"},
    {"outside the BMP", "\xF0\x90\x90\x80", "\xF0\x90\x90\xA8", "\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},
    {"truncated sequence", "A\xE2\x82", "a\xEF\xBF\xBD", "A\xEF\xBF\xBD", "a\xE2\x82"},
    {"stray bytes", "\x80\xBF" "B", "\xEF\xBF\xBD\xEF\xBF\xBD" "b", "\xEF\xBF\xBD\xEF\xBF\xBD" "B", "\x80\xBF" "b"},
    {"encoded surrogate", "\xED\xA0\x80\xC3\x84", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xC3\xA4",
     "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xC3\x84", "\xED\xA0\x80\xC3\xA4"},
};

TEST(TextCaseMapping, MapsFullAndSimpleCaseInTheRootLocale) {
    for (const MappingCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(to_lower(c.input), c.lower);
        EXPECT_EQ(to_upper(c.input), c.upper);
        EXPECT_EQ(to_simple_lower(c.input), c.simple_lower);
        std::string appended = "x";
        append_simple_lower(appended, c.input);
        EXPECT_EQ(appended, "x" + std::string(c.simple_lower));
    }
}

TEST(TextCaseMapping, MapsSingleCharacters) {
    EXPECT_EQ(lower_of(U'\u0130'), U"i\u0307");
    EXPECT_EQ(upper_of(U'\u00DF'), U"SS");
    EXPECT_EQ(simple_lower_of(U'\u0130'), U'i');
    EXPECT_EQ(simple_lower_of(U'\u212A'), U'k');
    EXPECT_TRUE(is_uppercase(U'\u00C9'));
    EXPECT_TRUE(is_lowercase(U'\u00E9'));
    EXPECT_TRUE(is_alphanumeric(U'\u0663'));  // Arabic-Indic digit three
    EXPECT_FALSE(is_alphanumeric(U'-'));
}

}  // namespace
}  // namespace ombly::platform::text
