#include <gtest/gtest.h>

#include "json/reader.h"
#include "logging/frontend_traces.h"

namespace ombly::logging {
namespace {

TEST(FrontendTraces, EntriesDecodeFromObjectsOrFourElementArrays) {
    struct Case {
        const char* json;
        const char* error;  // null: accepted
    };
    const Case cases[] = {
        {R"({"level":"warn","scope":"ui.boot","message":"m","extra":1})", nullptr},
        {R"({"level":"warn","scope":"ui.boot","message":"m","payload":{"a":1}})", nullptr},
        {R"(["info","ui.boot","m",null])", nullptr},
        {R"({"level":"warn","scope":"ui.boot"})", "missing field `message`"},
        {R"(["info","ui.boot","m"])", "invalid length 3, expected struct FrontendTraceEntry with 4 elements"},
        {R"("text")", "invalid type, expected struct FrontendTraceEntry"},
    };
    for (const Case& c : cases) {
        auto decoded = decode_trace_entry(*json::parse(c.json));
        if (c.error) {
            ASSERT_FALSE(decoded) << c.json;
            EXPECT_EQ(decoded.error(), c.error);
        } else {
            ASSERT_TRUE(decoded) << c.json << ": " << decoded.error();
            EXPECT_EQ(decoded->scope, "ui.boot");
        }
    }
}

}  // namespace
}  // namespace ombly::logging
