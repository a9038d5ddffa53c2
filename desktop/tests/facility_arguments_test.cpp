// Facility command arguments are read leniently: what is missing or of another kind keeps the
// member's default, the way the framework's plugins read them.
#include <gtest/gtest.h>

#include "facilities/facility_arguments.h"
#include "facilities/facility_command_arguments.h"
#include "facilities/key_value_store.h"
#include "json/reader.h"
#include "logging_test_support.h"
#include "recording_application.h"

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

// The store commands through their records: a resource id only as a non-negative integer, a
// missing key as the empty key, a missing value as null.
TEST(FacilityArguments, StoreCommandsReadTheirRecords) {
    logging::testing::ScratchFolder folder;
    testing::RecordingApplication app;
    register_store_commands(app, std::make_shared<KeyValueStores>(folder.path()));
    auto call = [&](const std::string& key, const std::string& args) {
        std::pair<bool, std::string> answer;
        gui::Invocation invocation;
        invocation.command = key;
        invocation.args = *json::parse(args);
        invocation.responder = gui::Responder([&](bool ok, std::string json) { answer = {ok, std::move(json)}; });
        app.plugin_commands.at(key)(invocation);
        return answer;
    };
    using Answer = std::pair<bool, std::string>;
    const Answer loaded = call("plugin:store|load", R"({"path":"settings.json"})");
    ASSERT_TRUE(loaded.first) << loaded.second;
    const std::string rid = loaded.second;
    EXPECT_EQ(call("plugin:store|set", R"({"rid":)" + rid + R"(,"key":"a","value":[1]})"), (Answer{true, "null"}));
    EXPECT_EQ(call("plugin:store|set", R"({"rid":)" + rid + R"(,"key":"b"})"), (Answer{true, "null"}));
    EXPECT_EQ(call("plugin:store|get", R"({"rid":)" + rid + R"(,"key":"a"})"), (Answer{true, "[[1],true]"}));
    EXPECT_EQ(call("plugin:store|get", R"({"rid":)" + rid + R"(,"key":"b"})"), (Answer{true, "[null,true]"}));
    EXPECT_EQ(call("plugin:store|has", R"({"rid":)" + rid + R"(,"key":7})"), (Answer{true, "false"}));
    EXPECT_EQ(call("plugin:store|keys", R"({"rid":)" + rid + "}"), (Answer{true, R"(["a","b"])"}));
    const Answer no_store{false, R"("A store resource id is required.")"};
    EXPECT_EQ(call("plugin:store|keys", R"({"rid":")" + rid + R"("})"), no_store);
    EXPECT_EQ(call("plugin:store|keys", R"({"rid":-1})"), no_store);
    EXPECT_EQ(call("plugin:store|save", R"({})"), no_store);
    EXPECT_EQ(call("plugin:store|get_store", R"({"path":"settings.json"})"), (Answer{true, rid}));
    EXPECT_EQ(call("plugin:store|get_store", R"({"path":7})"), (Answer{true, "null"}));
}

}  // namespace
}  // namespace ombly::desktop
