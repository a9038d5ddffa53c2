#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <array>
#include <variant>

#include "codec/codec.h"
#include "codec/path_codec.h"
#include "json/reader.h"
#include "json/writer.h"
#include "protocol/core_error_codec.h"
#include "protocol/core_response.h"
#include "protocol/field_error.h"
#include "wire/build_enums.h"

namespace ombly::wire_conventions_test {

struct Probe {
    std::string kind;
    std::optional<std::string> label;
    std::uint64_t size = 0;
};

struct StrictProbe {
    std::string kind;
    std::optional<std::string> label;
};

struct Launch {
    ombly::ExecutionKind execution = ombly::ExecutionKind::Application;
};
struct Halt {};
using Step = std::variant<Launch, Halt>;

struct Padded {
    std::optional<std::string> before;
    std::string name;
    std::string path;
};

}  // namespace ombly::wire_conventions_test

template <>
struct ombly::codec::Record<ombly::wire_conventions_test::Probe> {
    using T = ombly::wire_conventions_test::Probe;
    static constexpr std::string_view name = "Probe";
    static constexpr auto fields = std::tuple{
        required("kind", &T::kind),
        optional("label", &T::label),
        defaulted("size", &T::size),
    };
};

template <>
struct ombly::codec::Record<ombly::wire_conventions_test::StrictProbe> {
    using T = ombly::wire_conventions_test::StrictProbe;
    static constexpr std::string_view name = "StrictProbe";
    static constexpr bool strict = true;
    static constexpr auto fields = std::tuple{
        required("kind", &T::kind),
        optional("label", &T::label),
    };
};

template <>
struct ombly::codec::Record<ombly::wire_conventions_test::Padded> {
    using T = ombly::wire_conventions_test::Padded;
    static constexpr std::string_view name = "Padded";
    static constexpr auto fields = std::tuple{
        defaulted("before", &T::before),
        required("name", &T::name),
        required("path", &T::path),
    };
};

template <>
struct ombly::codec::Record<ombly::wire_conventions_test::Launch> {
    using T = ombly::wire_conventions_test::Launch;
    static constexpr std::string_view name = "Step::Launch";
    static constexpr bool variant = true;
    static constexpr bool strict = true;
    static constexpr auto fields = std::tuple{required("execution", &T::execution)};
};

template <>
struct ombly::codec::Record<ombly::wire_conventions_test::Halt> {
    static constexpr std::string_view name = "Step::Halt";
    static constexpr bool variant = true;
    static constexpr bool strict = true;
    static constexpr auto fields = std::tuple{};
};

template <>
struct ombly::codec::TaggedUnion<ombly::wire_conventions_test::Step> {
    static constexpr std::string_view name = "Step";
    static constexpr std::string_view tag = "kind";
    static constexpr std::array<std::string_view, 2> tokens = {"launch", "halt"};
};

namespace ombly {
namespace {

using namespace wire_conventions_test;

std::string text_of(const CoreResponse& response) {
    auto written = write_core_response(response);
    EXPECT_TRUE(written.ok());
    return written ? *written : std::string();
}

std::string compact(const json::Value& value) {
    auto written = json::write(value);
    EXPECT_TRUE(written.ok());
    return written ? *written : std::string();
}

json::Value parsed(std::string_view text) {
    auto value = json::parse(text, json::ReadOptions{});
    EXPECT_TRUE(value.ok()) << text;
    return value ? *value : json::Value();
}

template <typename T>
std::string decode_failure(std::string_view text) {
    auto decoded = codec::decode<T>(parsed(text));
    EXPECT_FALSE(decoded.ok()) << text;
    return decoded ? std::string() : decoded.error().description;
}

TEST(CoreResponseText, KeysAndPresenceFollowTheEnvelopeRules) {
    EXPECT_EQ(text_of(CoreResponse::success(std::nullopt, json::Value(json::Object{}))),
              R"({"id":null,"ok":true,"data":{}})");
    EXPECT_EQ(text_of(CoreResponse{std::string("r1"), true, std::nullopt, std::nullopt}), R"({"id":"r1","ok":true})");
    EXPECT_EQ(text_of(CoreResponse::failure(std::string("r2"), CoreError::make(CoreErrorCode::TimedOut, "Late"))),
              R"({"id":"r2","ok":false,"error":{"code":"timed_out","message":"Late"}})");
    EXPECT_EQ(text_of(CoreResponse::failure(std::nullopt, CoreError::with_details(CoreErrorCode::ParseFailed, "Bad",
                                                                                  "line 3"))),
              R"({"id":null,"ok":false,"error":{"code":"parse_failed","message":"Bad","details":"line 3"}})");
}

TEST(CoreResponseText, RefusedPreconditionsAreInvalidRequestsWithoutDetails) {
    const CoreError error = core_error_from_message("Another Git write operation is running in this repository");
    EXPECT_EQ(text_of(CoreResponse::failure(std::string("w"), error)),
              R"({"id":"w","ok":false,"error":{"code":"invalid_request","message":"Another Git write operation is running in this repository"}})");
}

TEST(CoreResponseText, EscapesOnlyWhatJsonRequiresAndKeepsFullIntegers) {
    json::Object data;
    data.append_new("message", json::Value("q\"b\\t\tc\x01 \xC3\xA9/x"));
    data.append_new("largest", json::Value(std::numeric_limits<std::uint64_t>::max()));
    data.append_new("smallest", json::Value(std::numeric_limits<std::int64_t>::min()));
    EXPECT_EQ(text_of(CoreResponse::success(std::string("e"), json::Value(std::move(data)))),
              "{\"id\":\"e\",\"ok\":true,\"data\":{\"message\":\"q\\\"b\\\\t\\tc\\u0001 \xC3\xA9/x\","
              "\"largest\":18446744073709551615,\"smallest\":-9223372036854775808}}");
}

TEST(CoreResponseText, InvalidUtf8IsRefusedNotWritten) {
    auto written = write_core_response(CoreResponse::success(std::nullopt, json::Value("bad \xFF")));
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().description, "path contains invalid UTF-8 characters");
}

TEST(CoreResponseText, NativePathsThatAreNotUnicodeFailTheWholeText) {
    const std::filesystem::path good = "/work/r\xC3\xA9sum\xC3\xA9";
    EXPECT_EQ(text_of(CoreResponse::success(std::nullopt, codec::encode(good))),
              "{\"id\":null,\"ok\":true,\"data\":\"/work/r\xC3\xA9sum\xC3\xA9\"}");
    json::Object data;
    data.append_new("path", codec::encode(std::filesystem::path("/work/\xFF")));
    auto written = write_core_response(CoreResponse::success(std::nullopt, json::Value(std::move(data))));
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().description, "path contains invalid UTF-8 characters");
    auto decoded = codec::decode<std::filesystem::path>(json::Value("/a/b"));
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(*decoded, std::filesystem::path("/a/b"));
}

TEST(CoreErrorCodes, NestedCodesUseTheTwelveTokensInOrder) {
    const std::array<std::string_view, 12> expected = {
        "invalid_request", "workspace_not_found", "permission_denied", "not_supported",
        "runtime_missing", "process_start_failed", "process_failed",   "parse_failed",
        "cancelled",       "timed_out",           "connection_closed", "unknown",
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto code = static_cast<CoreErrorCode>(i);
        EXPECT_EQ(token_of(code), expected[i]);
        EXPECT_EQ(codec::token_of(code), expected[i]);
    }
    EXPECT_EQ(compact(codec::encode(CoreError::make(CoreErrorCode::Cancelled, "Stopped"))),
              R"({"code":"cancelled","message":"Stopped"})");
}

TEST(FieldErrors, MadeErrorsAlwaysCarryTheirField) {
    EXPECT_EQ(compact(encode_field_error(FieldError::make("plugin.grammar.invalid", "grammar.tokenizer",
                                                          "Tokenizer includes must not form a cycle."))),
              R"({"code":"plugin.grammar.invalid","message":"Tokenizer includes must not form a cycle.","field":"grammar.tokenizer"})");
    EXPECT_EQ(compact(encode_field_error(FieldError::make("debug.target.invalid", "", "Empty path."))),
              R"({"code":"debug.target.invalid","message":"Empty path.","field":""})");
    EXPECT_EQ(compact(encode_field_error(FieldError{"plugin.index.invalid", "No field.", std::nullopt})),
              R"({"code":"plugin.index.invalid","message":"No field."})");
}

TEST(DecodingRules, FailureTextsNameTheProblem) {
    struct Case {
        std::string_view input;
        std::string_view failure;
    };
    const Case cases[] = {
        {R"("x")", "invalid type: string \"x\", expected struct Probe"},
        {R"(true)", "invalid type: boolean `true`, expected struct Probe"},
        {R"(null)", "invalid type: unit value, expected struct Probe"},
        {R"(1.5)", "invalid type: floating point `1.5`, expected struct Probe"},
        {R"({"label":"a"})", "missing field `kind`"},
        {R"({"kind":7})", "invalid type: integer `7`, expected a string"},
        {R"({"kind":"k","size":-1})", "invalid value: integer `-1`, expected u64"},
        {R"({"kind":"k","size":[]})", "invalid type: sequence, expected u64"},
        {R"({"kind":"k","label":{}})", "invalid type: map, expected a string"},
    };
    for (const Case& c : cases) EXPECT_EQ(decode_failure<Probe>(c.input), c.failure) << c.input;
}

TEST(DecodingRules, UnknownKeysAreIgnoredOrRefusedByType) {
    auto lenient = codec::decode<Probe>(parsed(R"({"kind":"k","Kind":"other","extra":[1]})"));
    ASSERT_TRUE(lenient.ok());
    EXPECT_EQ(lenient->kind, "k");
    EXPECT_EQ(decode_failure<StrictProbe>(R"({"kind":"k","Kind":"x"})"),
              "unknown field `Kind`, expected `kind` or `label`");
}

TEST(DecodingRules, MissingAndNullOptionalsMeanNoValue) {
    auto missing = codec::decode<Probe>(parsed(R"({"kind":"k"})"));
    auto null = codec::decode<Probe>(parsed(R"({"kind":"k","label":null})"));
    ASSERT_TRUE(missing && null);
    EXPECT_FALSE(missing->label);
    EXPECT_FALSE(null->label);
}

TEST(DecodingRules, AKeyGivenTwiceInABuiltValueIsADuplicate) {
    json::Object members;
    members.append_new("kind", json::Value("a"));
    members.append_new("kind", json::Value("b"));
    auto decoded = codec::decode<Probe>(json::Value(std::move(members)));
    ASSERT_FALSE(decoded.ok());
    EXPECT_EQ(decoded.error().description, "duplicate field `kind`");
}

TEST(DecodingRules, ShortArraysNameTheFirstMissingPosition) {
    EXPECT_EQ(decode_failure<StrictProbe>(R"([])"), "invalid length 0, expected struct StrictProbe with 2 elements");
    // A leading element with a default may be left out; the length named is that of the
    // first element that had to be there.
    EXPECT_EQ(decode_failure<Padded>(R"([])"), "invalid length 1, expected struct Padded with 3 elements");
    EXPECT_EQ(decode_failure<Padded>(R"([null,"n"])"), "invalid length 2, expected struct Padded with 3 elements");
    auto full = codec::decode<Padded>(parsed(R"([null,"n","p"])"));
    ASSERT_TRUE(full.ok());
    EXPECT_EQ(full->path, "p");
}

TEST(TokenReading, TokensAreExactAndAlsoReadAsSingleKeyObjects) {
    struct Case {
        std::string_view input;
        std::string_view failure;  // empty: reads as "task"
    };
    const Case cases[] = {
        {R"("task")", ""},
        {R"({"task":null})", ""},
        {R"("Application")", "unknown variant `Application`, expected one of `application`, `service`, `task`"},
        {R"(" task")", "unknown variant ` task`, expected one of `application`, `service`, `task`"},
        {R"("group")", "unknown variant `group`, expected one of `application`, `service`, `task`"},
        {R"({"task":1})", "invalid type: integer `1`, expected unit"},
        {R"({})", "invalid value: map, expected map with a single key"},
        {R"({"task":null,"service":null})", "invalid value: map, expected map with a single key"},
        {R"(2)", "invalid type: integer `2`, expected string or map"},
        {R"(null)", "invalid type: unit value, expected string or map"},
    };
    for (const Case& c : cases) {
        auto decoded = codec::decode<ExecutionKind>(parsed(c.input));
        if (c.failure.empty()) {
            ASSERT_TRUE(decoded.ok()) << c.input;
            EXPECT_EQ(*decoded, ExecutionKind::Task);
        } else {
            ASSERT_FALSE(decoded.ok()) << c.input;
            EXPECT_EQ(decoded.error().description, c.failure) << c.input;
        }
    }
}

TEST(TokenReading, TaggedUnionContentAlsoReadsEmptyObjectMembers) {
    auto inside = codec::decode<Step>(parsed(R"({"execution":{"task":{}},"kind":"launch"})"));
    ASSERT_TRUE(inside.ok());
    EXPECT_EQ(std::get<Launch>(*inside).execution, ExecutionKind::Task);
    auto outside = codec::decode<ExecutionKind>(parsed(R"({"task":{}})"));
    ASSERT_FALSE(outside.ok());
    EXPECT_EQ(outside.error().description, "invalid type: map, expected unit");

    EXPECT_EQ(decode_failure<Step>(R"({"execution":"task"})"), "missing field `kind`");
    EXPECT_EQ(decode_failure<Step>(R"({"kind":"stop"})"), "unknown variant `stop`, expected `launch` or `halt`");
    EXPECT_EQ(decode_failure<Step>(R"({"kind":"halt","extra":1})"), "unknown field `extra`, there are no fields");
    EXPECT_EQ(decode_failure<Step>(R"({"kind":"launch"})"), "missing field `execution`");
}

TEST(DecodingRules, TagsAreVariantIdentifiers) {
    EXPECT_EQ(decode_failure<Step>(R"({"kind":5})"), "invalid type: integer `5`, expected variant identifier");
    EXPECT_EQ(decode_failure<Step>(R"({"kind":{"halt":null}})"), "invalid type: map, expected variant identifier");
}

TEST(DecodingRules, FixedArraysAndPairsNameTheirShape) {
    using Four = std::array<std::uint8_t, 4>;
    using Pair = std::pair<std::string, std::int64_t>;
    EXPECT_EQ(decode_failure<Four>(R"([1,2,3])"), "invalid length 3, expected an array of length 4");
    EXPECT_EQ(decode_failure<Four>(R"([1,2,3,4,5])"), "invalid length 5, expected fewer elements in array");
    EXPECT_EQ(decode_failure<Four>(R"([1,2,3,256])"), "invalid value: integer `256`, expected u8");
    EXPECT_EQ(decode_failure<Four>(R"({})"), "invalid type: map, expected an array of length 4");
    EXPECT_EQ(decode_failure<Pair>(R"(["a"])"), "invalid length 1, expected a tuple of size 2");
    EXPECT_EQ(decode_failure<Pair>(R"("a")"), "invalid type: string \"a\", expected a tuple of size 2");
    auto pair = codec::decode<Pair>(parsed(R"(["a",-2])"));
    ASSERT_TRUE(pair.ok());
    EXPECT_EQ(*pair, Pair("a", -2));
    auto written = json::write(codec::encode(Four{1, 2, 3, 4}));
    ASSERT_TRUE(written.ok());
    EXPECT_EQ(*written, "[1,2,3,4]");
}

TEST(TokenReading, TokenListsFailAsAWholeAndShortTablesListTheirTokens) {
    auto scopes = codec::decode<std::vector<DeclarationScope>>(parsed(R"(["workspace","everywhere"])"));
    ASSERT_FALSE(scopes.ok());
    EXPECT_EQ(scopes.error().description,
              "unknown variant `everywhere`, expected one of `workspace`, `project`, `target`");
    auto source = codec::decode<DeclarationSource>(parsed(R"("plugin")"));
    ASSERT_FALSE(source.ok());
    EXPECT_EQ(source.error().description, "unknown variant `plugin`, expected `provider`");
    auto output = codec::decode<CommandOutput>(parsed(R"("file")"));
    ASSERT_FALSE(output.ok());
    EXPECT_EQ(output.error().description, "unknown variant `file`, expected `stdout` or `outputFile`");
}

}  // namespace
}  // namespace ombly
