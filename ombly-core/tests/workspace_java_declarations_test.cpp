// The single-pass declaration scan against the regular expressions it replaced: both must
// find the same declarations (names, lines, line texts, order) in any text.
#include <gtest/gtest.h>
#include <re2/re2.h>

#include <algorithm>
#include <random>

#include "workspace/regex_syntax.h"
#include "workspace/search_index.h"
#include "workspace/text_match.h"

namespace ombly {
namespace {

constexpr const char* kTypePattern =
    "(?m)^[ \\t]*(?:(?:public|protected|private|abstract|final|static|sealed|non-sealed)\\s+)*(class|interface|enum|"
    "record)\\s+([A-Za-z_$][A-Za-z0-9_$]*)";
constexpr const char* kMethodPattern =
    "(?m)^[ \\t]*(?:(?:public|protected|private|static|final|abstract|synchronized|native|default|strictfp)\\s+)*(?:<"
    "[^>\\n]+>\\s+)?(?:[A-Za-z_$][A-Za-z0-9_$<>,.?\\[\\]]*\\s+)+([A-Za-z_$][A-Za-z0-9_$]*)\\s*\\([^;\\n{}]*\\)";

void oracle_collect(const RE2& pattern, int name_group, std::string_view kind, std::string_view text,
                    std::vector<search_index::IndexedSymbol>& out) {
    ASSERT_TRUE(pattern.ok());
    const int groups = pattern.NumberOfCapturingGroups();
    std::vector<re2::StringPiece> found(static_cast<std::size_t>(groups) + 1);
    std::size_t position = 0;
    std::size_t line = 1;
    std::size_t counted_to = 0;
    while (position <= text.size()) {
        if (!pattern.Match(re2::StringPiece(text.data(), text.size()), position, text.size(), RE2::UNANCHORED,
                           found.data(), groups + 1)) {
            break;
        }
        const std::size_t start = static_cast<std::size_t>(found[0].data() - text.data());
        const std::size_t end = start + found[0].size();
        const re2::StringPiece name = found[static_cast<std::size_t>(name_group)];
        if (name.data() != nullptr) {
            line += static_cast<std::size_t>(std::count(text.begin() + counted_to, text.begin() + start, '\n'));
            counted_to = start;
            out.push_back(search_index::IndexedSymbol{std::string(name.data(), name.size()), std::string(kind), line,
                                                      std::string(files::line_at_offset(text, start))});
        }
        position = end > start ? end : end + 1;
    }
}

RE2::Options latin1() {
    RE2::Options options;
    options.set_encoding(RE2::Options::EncodingLatin1);
    return options;
}

bool plain_ascii(std::string_view text) {
    return std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80 || c == 0x0B; });
}

// The declarations as the regular expressions find them: byte-wise for ASCII text without
// vertical tabs, Unicode-aware for any other text.
std::vector<std::string> oracle(std::string_view text) {
    static const RE2 unicode_type(search_regex::rewrite_unicode_classes(kTypePattern));
    static const RE2 unicode_method(search_regex::rewrite_unicode_classes(kMethodPattern));
    static const RE2 ascii_type(kTypePattern, latin1());
    static const RE2 ascii_method(kMethodPattern, latin1());
    const bool ascii = plain_ascii(text);
    std::vector<search_index::IndexedSymbol> symbols;
    oracle_collect(ascii ? ascii_type : unicode_type, 2, "type", text, symbols);
    oracle_collect(ascii ? ascii_method : unicode_method, 1, "symbol", text, symbols);
    std::stable_sort(symbols.begin(), symbols.end(), [](const auto& a, const auto& b) {
        if (a.line != b.line) return a.line < b.line;
        return a.name < b.name;
    });
    std::vector<std::string> out;
    for (const auto& symbol : symbols) {
        out.push_back(symbol.kind + ":" + symbol.name + "@" + std::to_string(symbol.line) + ":" + symbol.text);
    }
    return out;
}

std::vector<std::string> scanned(std::string_view text) {
    std::vector<std::string> out;
    for (const auto& symbol : search_index::java_symbols(text)) {
        out.push_back(symbol.kind + ":" + symbol.name + "@" + std::to_string(symbol.line) + ":" + symbol.text);
    }
    return out;
}

constexpr std::string_view kPieces[] = {
    "public", "protected", "private", "abstract", "final", "static", "sealed", "non-sealed", "synchronized",
    "native", "default", "strictfp", "class", "interface", "enum", "record", "void", "int", "return", "new",
    "Foo", "bar", "x1", "$a", "_b", "9z", "List<String>", "Map<K, V>", "int[]", "a.b.C", "Optional<?>",
    "<T>", "<T extends Comparable<T>>", "<>", "<", ">", "(", ")", "()", "(int x, String y)", "(a)b)", "{", "}",
    ";", ",", ".", "=", "?", "[", "]", "@Override", "@interface", "-", "\"s\"", "\"\"\"", "'c'", "//", "/*",
    "*/", "\n", "\n", "\n", " ", " ", " ", "  ", "\t", "\r\n", "\r", "\v", "\f", "é", "名前", "\u00A0",
    "\u0085", "\u2003", "\u2028", "\u2029", "\u202F", "\u205F", "\u3000", "\u1680", "\u200B", "\u180E",
    "\u00A0class", "classy", "publicclass", "finalize", "enumeration", "records",
};

// Declaration-shaped lines, each from a template with random pieces in between.
constexpr std::string_view kShapes[] = {
    "\n  public static void main(String[] args) {", "\nclass A", "\n\tpublic <T> List<T> of(T a) {",
    "\n    private final int size() ", "\nrecord P(int x)", "\npublic sealed interface S permits A",
    "\n  abstract enum E {", "\n    Map<K, V>[] get ( Object o ) throws X;", "\nnon-sealed class N",
    "\n  default synchronized void run()", "\n  static public final <A, B> B apply(A a) {}",
};

std::string random_text(std::mt19937& random, int pieces) {
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kPieces) - 1);
    std::uniform_int_distribution<std::size_t> shape(0, std::size(kShapes) - 1);
    std::uniform_int_distribution<int> kind(0, 5);
    std::string out;
    for (int i = 0; i < pieces; ++i) {
        const int choice = kind(random);
        out += choice == 0 ? kShapes[shape(random)] : kPieces[pick(random)];
        if (choice >= 3) out += ' ';
    }
    return out;
}

TEST(JavaDeclarations, MatchTheRegularExpressionsOnRandomJavaLikeText) {
    std::mt19937 random(20261218);
    std::uniform_int_distribution<int> length(0, 48);
    std::size_t types = 0;
    std::size_t methods = 0;
    for (int round = 0; round < 60000; ++round) {
        const std::string text = random_text(random, length(random));
        const std::vector<std::string> expected = oracle(text);
        ASSERT_EQ(scanned(text), expected) << "text: " << text;
        for (const std::string& found : expected) ++(found.starts_with("type:") ? types : methods);
    }
    // The inputs reach both kinds often enough for the comparison to mean something.
    EXPECT_GT(types, 2000u);
    EXPECT_GT(methods, 2000u);
}

TEST(JavaDeclarations, MatchTheRegularExpressionsOnJavaSources) {
    const std::string_view sources[] = {
        "package a.b;\n\nimport java.util.List;\n\n/** Docs. */\n@SuppressWarnings(\"x\")\npublic final class "
        "Outer<T extends Comparable<T>> implements Runnable {\n    private final Map<String, List<T>> byName = "
        "Map.of();\n\n    @Override\n    public void run() {\n        for (int i = 0; i < 3; i++) call(i);\n"
        "        if (x) { return; }\n    }\n\n    public static <K, V> Map<K, V> of(K key, V value) {\n        "
        "return null;\n    }\n\n    static class Inner { int size() { return 0; } }\n    enum Color { RED, "
        "GREEN; Color next() { return RED; } }\n    interface Shape { double area(); }\n    record Point(int x, "
        "int y) { Point { } }\n    sealed interface Expr permits Num {}\n    non-sealed class Num implements "
        "Expr {}\n    String text = \"\"\"\n        class NotReal {\n        void fake() {}\n        \"\"\";\n"
        "    // public void commented() {}\n    /* class Hidden */\n    int[] values(int[] in) [] {}\n"
        "    synchronized native strictfp void low(long a);\n    default <T> T pick(T a, T b) { return a; }\n"
        "    public\n    static\n    void\n    wrapped(int a) {}\n}\n",
        "class Ünïcode { void naïve() {} void ok() {} }\n\tpublic\u00A0void spaced\u2003(int a) {}\n"
        "public\u2028class Sep {}\r\nprivate\r\nint crlf(int a) {}\r\n",
        "public public public public void many() {}\npublic\npublic\npublic\n<T> T gen() {}\n",
    };
    for (std::string_view text : sources) EXPECT_EQ(scanned(text), oracle(text)) << "text: " << text;
}

// Runs of words and modifiers across many lines are walked once, not once per line.
TEST(JavaDeclarations, LongWordRunsStayLinear) {
    std::string text;
    for (int i = 0; i < 100000; ++i) text += "public word\n";
    text += std::string(100000, 'n') + " (" + std::string(100000, 'x');
    EXPECT_TRUE(scanned(text).empty());
    text += ")";
    EXPECT_EQ(scanned(text), oracle(text));
}

}  // namespace
}  // namespace ombly
