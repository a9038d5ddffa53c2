// The checks a shelf record passes before it is written or listed.
#include <gtest/gtest.h>

#include "json/reader.h"
#include "shelf_storage/shelf_record.h"

namespace ombly::desktop {
namespace {

TEST(ShelfIdentity, ThirtySixHexDigitsOrHyphensAndNothingElse) {
    struct Case {
        std::string id;
        bool valid;
    };
    const Case cases[] = {
        {"123e4567-e89b-12d3-a456-426614174000", true},
        {"123E4567-E89B-12D3-A456-426614174000", true},
        {std::string(36, '-'), true},
        {"0123456789abcdefABCDEF--------------", true},
        {"123e4567-e89b-12d3-a456-42661417400", false},    // 35
        {"123e4567-e89b-12d3-a456-4266141740000", false},  // 37
        {"", false},
        {"123e4567-e89b-12d3-a456-42661417400g", false},
        {"../../../" + std::string(27, 'a'), false},
        {"/" + std::string(35, 'a'), false},
        {std::string(35, 'a') + ".", false},
        {std::string(35, 'a') + '\0', false},
        {"\xc3\xa9" + std::string(34, 'a'), false},  // 36 bytes, 35 characters
    };
    for (const Case& c : cases) {
        auto checked = validate_shelf_identity(c.id);
        EXPECT_EQ(bool(checked), c.valid) << c.id;
        if (!c.valid && !checked) {
            EXPECT_EQ(checked.error(), "Invalid shelf identity") << c.id;
        }
    }
}

TEST(ShelfRecord, TheFirstFailingCheckNamesTheMessage) {
    const std::string invalid = "Invalid shelf data; the saved file was retained";
    const std::string rest = R"("message":"m","createdAt":5,"stagedPatch":"s","workingPatch":"w","paths":["a"])";
    const std::string id = R"("id":"123e4567-e89b-12d3-a456-426614174000")";
    struct Case {
        std::string json;
        std::string error;  // empty: valid
    };
    const Case cases[] = {
        {"{\"version\":1," + rest + "," + id + "}", ""},
        {"{\"extra\":{\"nested\":[1]}," + id + ",\"version\":1," + rest + "}", ""},
        {R"({"version":1,"message":"","createdAt":0,"stagedPatch":"","workingPatch":"","paths":[],)" + id + "}", ""},
        {"{\"version\":1.0," + rest + "," + id + "}", invalid},
        {"{\"version\":\"1\"," + rest + "," + id + "}", invalid},
        {"{\"version\":2," + rest + "," + id + "}", invalid},
        {"{\"version\":-1," + rest + "," + id + "}", invalid},
        {"{" + rest + "," + id + "}", invalid},
        {R"({"version":1,"message":"m","createdAt":-1,"stagedPatch":"s","workingPatch":"w","paths":[],)" + id + "}",
         invalid},
        {R"({"version":1,"message":"m","createdAt":1.5,"stagedPatch":"s","workingPatch":"w","paths":[],)" + id + "}",
         invalid},
        {R"({"version":1,"message":"m","createdAt":"5","stagedPatch":"s","workingPatch":"w","paths":[],)" + id + "}",
         invalid},
        {R"({"version":1,"message":null,"createdAt":5,"stagedPatch":"s","workingPatch":"w","paths":[],)" + id + "}",
         invalid},
        {R"({"version":1,"message":"m","createdAt":5,"workingPatch":"w","paths":[],)" + id + "}", invalid},
        {R"({"version":1,"message":"m","createdAt":5,"stagedPatch":"s","workingPatch":"w","paths":["a",1],)" + id + "}",
         invalid},
        {R"({"version":1,"message":"m","createdAt":5,"stagedPatch":"s","workingPatch":"w","paths":"a",)" + id + "}",
         invalid},
        {"[1]", invalid},
        {"null", invalid},
        // The shape is checked before the identity.
        {"{\"version\":2," + rest + ",\"id\":\"../x\"}", invalid},
        {"{\"version\":1," + rest + "}", "Missing shelf identity"},
        {"{\"version\":1," + rest + ",\"id\":7}", "Missing shelf identity"},
        {"{\"version\":1," + rest + ",\"id\":\"../../../" + std::string(27, 'a') + "\"}", "Invalid shelf identity"},
    };
    for (const Case& c : cases) {
        auto record = json::parse(c.json);
        ASSERT_TRUE(record) << c.json;
        auto checked = validate_shelf_record(*record);
        if (c.error.empty())
            EXPECT_TRUE(checked) << c.json << ": " << checked.error();
        else
            EXPECT_EQ(checked ? std::string("(valid)") : checked.error(), c.error) << c.json;
    }
}

}  // namespace
}  // namespace ombly::desktop
