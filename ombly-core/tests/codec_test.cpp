#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "codec/codec.h"
#include "json/reader.h"
#include "json/writer.h"

namespace ombly::codec_test {

enum class Mode { Inherit, OnDemand, Never };

struct Inner {
    std::string name;
    std::uint32_t size = 0;
};

struct Sample {
    std::string root;
    std::optional<std::string> label;
    bool verbose = false;
    Mode mode = Mode::Inherit;
    std::vector<Inner> items;
    std::map<std::string, std::int64_t> counts;
    std::optional<std::uint64_t> limit;
};

struct Strict {
    std::string only;
};

struct Empty {};

struct Move {
    std::string from;
    std::string to;
};
struct Remove {
    std::string path;
};
using Action = std::variant<Move, Remove>;

using Conditional = std::variant<std::string, Inner>;

}  // namespace ombly::codec_test

namespace ombly::codec {

using namespace ombly::codec_test;

template <>
struct Enum<Mode> {
    static constexpr std::array<std::string_view, 3> tokens = {"inherit", "onDemand", "never"};
};

template <>
struct Record<Inner> {
    static constexpr std::string_view name = "Inner";
    static constexpr auto fields = std::tuple{required("name", &Inner::name), defaulted("size", &Inner::size)};
};

template <>
struct Record<Sample> {
    static constexpr std::string_view name = "Sample";
    static constexpr auto fields = std::tuple{
        required("root", &Sample::root),
        optional("label", &Sample::label).null_when_none(),
        defaulted("verbose", &Sample::verbose).omit_when_false(),
        defaulted("mode", &Sample::mode),
        defaulted("items", &Sample::items).omit_when_empty(),
        defaulted("counts", &Sample::counts),
        optional("limit", &Sample::limit),
    };
};

template <>
struct Record<Strict> {
    static constexpr std::string_view name = "Strict";
    static constexpr bool strict = true;
    static constexpr auto fields = std::tuple{required("only", &Strict::only)};
};

template <>
struct Record<Empty> {
    static constexpr std::string_view name = "Empty";
    static constexpr bool strict = true;
    static constexpr auto fields = std::tuple{};
};

template <>
struct Record<Move> {
    static constexpr std::string_view name = "Action::Move";
    static constexpr bool variant = true;
    static constexpr bool strict = true;
    static constexpr auto fields = std::tuple{required("from", &Move::from), required("to", &Move::to)};
};

template <>
struct Record<Remove> {
    static constexpr std::string_view name = "Action::Remove";
    static constexpr bool variant = true;
    static constexpr auto fields = std::tuple{required("path", &Remove::path)};
};

template <>
struct TaggedUnion<Action> {
    static constexpr std::string_view name = "Action";
    static constexpr std::string_view tag = "kind";
    static constexpr std::array<std::string_view, 2> tokens = {"move", "remove"};
};

template <>
struct UntaggedUnion<Conditional> {
    static constexpr std::string_view name = "Conditional";
};

}  // namespace ombly::codec

namespace ombly::codec_test {
namespace {

template <typename T>
std::string decode_fault(const char* text) {
    auto value = json::parse(text);
    EXPECT_TRUE(value) << text;
    auto decoded = codec::decode<T>(*value);
    return decoded ? "decoded" : decoded.error().description;
}

template <typename T>
T decode_ok(const char* text) {
    auto value = json::parse(text);
    EXPECT_TRUE(value) << text;
    auto decoded = codec::decode<T>(*value);
    EXPECT_TRUE(decoded) << (decoded ? "" : decoded.error().description);
    return decoded ? std::move(decoded).value() : T{};
}

template <typename T>
std::string encoded(const T& value) {
    return *json::write(codec::encode(value));
}

struct FaultCase {
    const char* text;
    const char* fault;
};

TEST(CodecRecord, DecodingFailuresNameTheFirstProblem) {
    const FaultCase cases[] = {
        {R"("x")", R"(invalid type: string "x", expected struct Sample)"},
        {"null", "invalid type: unit value, expected struct Sample"},
        {"7", "invalid type: integer `7`, expected struct Sample"},
        {"{}", "missing field `root`"},
        {R"({"root":1})", "invalid type: integer `1`, expected a string"},
        {R"({"root":"/r","verbose":"yes"})", R"(invalid type: string "yes", expected a boolean)"},
        {R"({"root":"/r","verbose":null})", "invalid type: unit value, expected a boolean"},
        {R"({"root":"/r","mode":"on-demand"})", "unknown variant `on-demand`, expected one of `inherit`, `onDemand`, `never`"},
        {R"({"root":"/r","mode":5})", "invalid type: integer `5`, expected string or map"},
        {R"({"root":"/r","items":[{"size":1}]})", "missing field `name`"},
        {R"({"root":"/r","items":[{"name":"a","size":-1}]})", "invalid value: integer `-1`, expected u32"},
        {R"({"root":"/r","items":[{"name":"a","size":4294967296}]})", "invalid value: integer `4294967296`, expected u32"},
        {R"({"root":"/r","items":[{"name":"a","size":1.5}]})", "invalid type: floating point `1.5`, expected u32"},
        {R"({"root":"/r","items":{}})", "invalid type: map, expected a sequence"},
        {R"({"root":"/r","counts":[]})", "invalid type: sequence, expected a map"},
        {R"({"root":"/r","counts":{"a":9223372036854775808}})", "invalid value: integer `9223372036854775808`, expected i64"},
        {R"({"root":"/r","limit":-3})", "invalid value: integer `-3`, expected u64"},
        {R"({"root":"/r","limit":true})", "invalid type: boolean `true`, expected u64"},
        {R"({"root":"a\"b\n"})", "decoded"},
        {R"({"root":2.0})", "invalid type: floating point `2.0`, expected a string"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(decode_fault<Sample>(c.text), c.fault);
    }
}

TEST(CodecRecord, StrictRecordsRefuseUnknownKeysAndOthersIgnoreThem) {
    EXPECT_EQ(decode_fault<Strict>(R"({"only":"a","Only":"b"})"), "unknown field `Only`, expected `only`");
    EXPECT_EQ(decode_fault<Empty>(R"({"x":1})"), "unknown field `x`, there are no fields");
    EXPECT_EQ(decode_fault<Sample>(R"({"root":"/r","extra":[1,2]})"), "decoded");
}

TEST(CodecRecord, MissingAndNullOptionalsMeanNoValue) {
    const Sample absent = decode_ok<Sample>(R"({"root":"/r"})");
    const Sample null = decode_ok<Sample>(R"({"root":"/r","label":null,"limit":null})");
    EXPECT_FALSE(absent.label);
    EXPECT_FALSE(null.label);
    EXPECT_FALSE(null.limit);
    EXPECT_EQ(absent.mode, Mode::Inherit);
    const Sample token_as_map = decode_ok<Sample>(R"({"root":"/r","mode":{"never":null}})");
    EXPECT_EQ(token_as_map.mode, Mode::Never);
}

TEST(CodecRecord, AcceptsTheArrayFormInFieldOrder) {
    const Sample full = decode_ok<Sample>(R"(["/r","label",true,"never",[["n",3]],{"a":-1},18446744073709551615])");
    EXPECT_EQ(full.root, "/r");
    EXPECT_EQ(*full.label, "label");
    EXPECT_EQ(full.items[0].size, 3u);
    EXPECT_EQ(full.counts.at("a"), -1);
    EXPECT_EQ(*full.limit, UINT64_MAX);
    EXPECT_EQ(decode_fault<Sample>(R"(["/r"])"), "invalid length 1, expected struct Sample with 7 elements");
    EXPECT_EQ(decode_fault<Inner>(R"([])"), "invalid length 0, expected struct Inner with 2 elements");
    EXPECT_EQ(decode_ok<Inner>(R"(["only the name"])").size, 0u);
    EXPECT_EQ(decode_fault<Inner>(R"(["a",1,2])"), "invalid length 3, expected fewer elements in array");
}

TEST(CodecRecord, EncodesFieldsInOrderWithTheirPresenceRules) {
    Sample sample;
    sample.root = "/r";
    sample.counts = {{"b", 2}, {"a", -1}};
    EXPECT_EQ(encoded(sample), R"({"root":"/r","label":null,"mode":"inherit","counts":{"a":-1,"b":2}})");
    sample.label = "x";
    sample.verbose = true;
    sample.items.push_back(Inner{"n", 7});
    sample.limit = UINT64_MAX;
    EXPECT_EQ(encoded(sample),
              R"({"root":"/r","label":"x","verbose":true,"mode":"inherit","items":[{"name":"n","size":7}],)"
              R"("counts":{"a":-1,"b":2},"limit":18446744073709551615})");
}

TEST(CodecRecord, DecodeThenEncodeKeepsTheValue) {
    const char* text = R"({"root":"/r","label":"l","verbose":true,"mode":"onDemand","items":[{"name":"n","size":1}],)"
                       R"("counts":{"a":1},"limit":5})";
    EXPECT_EQ(encoded(decode_ok<Sample>(text)), text);
}

TEST(CodecUnion, InternallyTaggedUnionsReadTheTagAnywhere) {
    const Action move = decode_ok<Action>(R"({"from":"a","to":"b","kind":"move"})");
    ASSERT_TRUE(std::holds_alternative<Move>(move));
    EXPECT_EQ(std::get<Move>(move).to, "b");
    EXPECT_EQ(encoded(move), R"({"kind":"move","from":"a","to":"b"})");
    EXPECT_EQ(decode_fault<Action>(R"({"from":"a"})"), "missing field `kind`");
    EXPECT_EQ(decode_fault<Action>(R"({"kind":"copy"})"), "unknown variant `copy`, expected `move` or `remove`");
    EXPECT_EQ(decode_fault<Action>(R"({"kind":"move","from":"a","to":"b","x":1})"),
              "unknown field `x`, expected `from` or `to`");
    EXPECT_EQ(decode_fault<Action>(R"({"kind":"remove"})"), "missing field `path`");
    EXPECT_EQ(decode_fault<Action>("[]"), "invalid type: sequence, expected internally tagged enum Action");
}

TEST(CodecUnion, UntaggedUnionsTakeTheFirstAlternativeThatFits) {
    const Conditional text = decode_ok<Conditional>(R"("plain")");
    EXPECT_EQ(std::get<std::string>(text), "plain");
    const Conditional record = decode_ok<Conditional>(R"({"name":"n"})");
    EXPECT_EQ(std::get<Inner>(record).name, "n");
    EXPECT_EQ(decode_fault<Conditional>("5"), "data did not match any variant of untagged enum Conditional");
    EXPECT_EQ(encoded(record), R"({"name":"n","size":0})");
}

TEST(CodecNames, ListsAcceptedNamesInTheirThreeForms) {
    const std::array<std::string_view, 3> names = {"a", "b", "c"};
    EXPECT_EQ(codec::accepted_names(std::span(names).first(1)), "`a`");
    EXPECT_EQ(codec::accepted_names(std::span(names).first(2)), "`a` or `b`");
    EXPECT_EQ(codec::accepted_names(names), "one of `a`, `b`, `c`");
}

}  // namespace
}  // namespace ombly::codec_test
