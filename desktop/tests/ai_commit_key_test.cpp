// The AI commit key actions against an in-memory secret entry (the secure store itself is
// another area's).
#include <gtest/gtest.h>

#include "json/reader.h"
#include "shell/ai_commit_key.h"

namespace ombly::desktop {
namespace {

class MemoryEntry : public SecretEntry {
public:
    std::optional<std::string> secret;
    bool broken = false;
    Result<std::optional<std::string>, std::string> read() override {
        if (broken) return fail(std::string("locked"));
        return secret;
    }
    Status<std::string> store(const std::string& s) override {
        if (broken) return fail(std::string("locked"));
        secret = s;
        return Ok{};
    }
    Status<std::string> remove() override {
        if (broken) return fail(std::string("locked"));
        secret.reset();
        return Ok{};
    }
};

std::variant<bool, std::string> act(SecretEntry& entry, const char* options) {
    return run_ai_commit_key_action(entry, *json::parse(options));
}

TEST(AiCommitKey, StatusSaveAndRemoveReportWhetherAKeyIsStored) {
    MemoryEntry entry;
    EXPECT_EQ(act(entry, R"({"action":"status"})"), (std::variant<bool, std::string>(false)));
    EXPECT_EQ(act(entry, R"({"action":"save","value":"  sk-123\u00a0 "})"), (std::variant<bool, std::string>(true)));
    EXPECT_EQ(entry.secret, "sk-123");
    EXPECT_EQ(act(entry, R"({"action":"status"})"), (std::variant<bool, std::string>(true)));
    EXPECT_EQ(act(entry, R"({"action":"remove"})"), (std::variant<bool, std::string>(false)));
    EXPECT_EQ(act(entry, R"({"action":"remove"})"), (std::variant<bool, std::string>(false)));
}

TEST(AiCommitKey, BadOptionsAndFailuresAnswerTheirCodes) {
    MemoryEntry entry;
    using V = std::variant<bool, std::string>;
    for (const char* options : {R"({"action":"Save"})", R"({"action":"delete"})", R"({"action":5})", R"([1])", R"({})"})
        EXPECT_EQ(act(entry, options), V(std::string("AI_COMMIT_INVALID_OPTIONS"))) << options;
    for (const char* options : {R"({"action":"save"})", R"({"action":"save","value":"   "})",
                                R"({"action":"save","value":42})"})
        EXPECT_EQ(act(entry, options), V(std::string("AI_COMMIT_MISSING_KEY"))) << options;
    EXPECT_FALSE(entry.secret);
    entry.broken = true;
    EXPECT_EQ(act(entry, R"({"action":"status"})"), V(std::string("AI_COMMIT_KEY_FAILED")));
    EXPECT_EQ(act(entry, R"({"action":"save","value":"k"})"), V(std::string("AI_COMMIT_KEY_FAILED")));
}

}  // namespace
}  // namespace ombly::desktop
