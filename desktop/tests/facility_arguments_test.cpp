// Facility command arguments are read leniently: what is missing or of another kind keeps the
// member's default, the way the framework's plugins read them.
#include <gtest/gtest.h>

#include "facilities/facility_arguments.h"
#include "facilities/facility_command_arguments.h"
#include "json/reader.h"

namespace ombly::desktop {
namespace {

TEST(FacilityArguments, MissingOrMistypedKeysKeepTheirDefaults) {
    struct Case {
        const char* args;
        OpenDialogArgs expected;
    };
    const Case cases[] = {
        {R"({})", {}},
        {R"({"directory":true,"multiple":true,"title":"Pick","defaultPath":"/p"})", {true, true, "Pick", "/p"}},
        {R"({"directory":"yes","multiple":1,"title":7,"defaultPath":null})", {}},
        {R"({"directory":true,"title":["x"]})", {true, false, "", ""}},
        {R"([true,true])", {}},  // not an object: nothing is read
    };
    for (const Case& c : cases) {
        const OpenDialogArgs read = read_facility_arguments<OpenDialogArgs>(*json::parse(c.args));
        EXPECT_EQ(read.directory, c.expected.directory) << c.args;
        EXPECT_EQ(read.multiple, c.expected.multiple) << c.args;
        EXPECT_EQ(read.title, c.expected.title) << c.args;
        EXPECT_EQ(read.default_path, c.expected.default_path) << c.args;
    }
}

TEST(FacilityArguments, AWindowLabelIsOnlyALabelWhenItIsText) {
    EXPECT_EQ(read_facility_arguments<WindowArgs>(*json::parse(R"({"label":"main"})")).label, "main");
    EXPECT_FALSE(read_facility_arguments<WindowArgs>(*json::parse(R"({"label":7})")).label);
    EXPECT_FALSE(read_facility_arguments<WindowArgs>(*json::parse(R"({"label":null})")).label);
}

TEST(FacilityArguments, AnyPayloadIsTakenAsItIs) {
    const EventArgs read = read_facility_arguments<EventArgs>(*json::parse(R"({"event":"e","payload":[1,{"a":null}]})"));
    EXPECT_EQ(read.event, "e");
    EXPECT_EQ(read.payload, *json::parse(R"([1,{"a":null}])"));
    EXPECT_TRUE(read_facility_arguments<EventArgs>(*json::parse(R"({"event":"e"})")).payload.is_null());
    EXPECT_EQ(facility_text_argument(*json::parse(R"({"data":"x","n":1})"), "data"), "x");
    EXPECT_EQ(facility_text_argument(*json::parse(R"({"data":"x","n":1})"), "n"), "");
}

}  // namespace
}  // namespace ombly::desktop
