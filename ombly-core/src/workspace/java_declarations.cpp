#include "workspace/java_declarations.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>

namespace ombly::search_index {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

// Byte length of the white space character at `at`; 0 when there is none.
std::size_t space_length(std::string_view text, std::size_t at) {
    if (at >= text.size()) return 0;
    const auto c = static_cast<unsigned char>(text[at]);
    if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
    if (c < 0xC2) return 0;
    const auto byte = [&](std::size_t k) -> unsigned {
        return at + k < text.size() ? static_cast<unsigned char>(text[at + k]) : 0u;
    };
    switch (c) {
        case 0xC2:  // U+0085, U+00A0
            return byte(1) == 0x85 || byte(1) == 0xA0 ? 2 : 0;
        case 0xE1:  // U+1680
            return byte(1) == 0x9A && byte(2) == 0x80 ? 3 : 0;
        case 0xE2: {  // U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F
            const unsigned second = byte(1);
            const unsigned third = byte(2);
            if (second == 0x80) {
                return (third >= 0x80 && third <= 0x8A) || third == 0xA8 || third == 0xA9 || third == 0xAF ? 3 : 0;
            }
            return second == 0x81 && third == 0x9F ? 3 : 0;
        }
        case 0xE3:  // U+3000
            return byte(1) == 0x80 && byte(2) == 0x80 ? 3 : 0;
        default:
            return 0;
    }
}

std::size_t skip_spaces(std::string_view text, std::size_t at) {
    while (const std::size_t length = space_length(text, at)) at += length;
    return at;
}

std::size_t skip_indent(std::string_view text, std::size_t at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    return at;
}

bool name_start(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '$'; }
bool name_char(char c) { return name_start(c) || (c >= '0' && c <= '9'); }
bool type_char(char c) {
    return name_char(c) || c == '<' || c == '>' || c == ',' || c == '.' || c == '?' || c == '[' || c == ']';
}

std::size_t name_end(std::string_view text, std::size_t at) {
    while (at < text.size() && name_char(text[at])) ++at;
    return at;
}

// `word` and white space at `at`: the position after the white space, else kNone.
std::size_t word_then_space(std::string_view text, std::size_t at, std::string_view word) {
    if (at >= text.size() || text[at] != word[0] || text.compare(at, word.size(), word) != 0) return kNone;
    const std::size_t after = at + word.size();
    return space_length(text, after) == 0 ? kNone : skip_spaces(text, after);
}

// A type word (a name start, then name characters and `<>,.?[]`) and white space at `at`.
std::size_t type_word_then_space(std::string_view text, std::size_t at) {
    if (at >= text.size() || !name_start(text[at])) return kNone;
    std::size_t after = at + 1;
    while (after < text.size() && type_char(text[after])) ++after;
    return space_length(text, after) == 0 ? kNone : skip_spaces(text, after);
}

// `<...>` (on one line, not empty) and white space at `at`.
std::size_t type_parameters_then_space(std::string_view text, std::size_t at) {
    if (at >= text.size() || text[at] != '<') return kNone;
    const std::size_t close = text.find_first_of(">\n", at + 1);
    if (close == kNone || text[close] != '>' || close == at + 1) return kNone;
    return space_length(text, close + 1) == 0 ? kNone : skip_spaces(text, close + 1);
}

// A run of modifier words, each followed by white space. White space includes line breaks,
// so one run can cover many line starts: the last run walked is kept, and a start inside it
// takes its rest instead of walking it again (which keeps the scan linear).
class ModifierRun {
public:
    explicit ModifierRun(std::span<const std::string_view> words) : words_(words) {}

    // The positions where each modifier starts, then where the run ends.
    std::span<const std::size_t> from(std::string_view text, std::size_t at) {
        const auto found = std::lower_bound(positions_.begin(), positions_.end(), at);
        if (found != positions_.end() && *found == at) return {found, positions_.end()};
        positions_.assign(1, at);
        for (std::size_t next = modifier_then_space(text, at); next != kNone;
             next = modifier_then_space(text, next)) {
            positions_.push_back(next);
        }
        return positions_;
    }

private:
    // The modifier words are lowercase letters and `-`: the run of those at `at` must be one.
    std::size_t modifier_then_space(std::string_view text, std::size_t at) const {
        std::size_t stop = at;
        while (stop < text.size() && ((text[stop] >= 'a' && text[stop] <= 'z') || text[stop] == '-')) ++stop;
        if (stop == at || std::find(words_.begin(), words_.end(), text.substr(at, stop - at)) == words_.end()) {
            return kNone;
        }
        return space_length(text, stop) == 0 ? kNone : skip_spaces(text, stop);
    }

    std::span<const std::string_view> words_;
    std::vector<std::size_t> positions_;
};

struct TypeWords {
    std::size_t end = kNone;   // where the run stops
    std::size_t last = kNone;  // start of its last word
    std::size_t count = 0;
};

// A run of type words, kept like a ModifierRun.
class TypeWordRun {
public:
    TypeWords from(std::string_view text, std::size_t at) {
        if (at == end_) return {at, kNone, 0};
        const auto found = std::lower_bound(starts_.begin(), starts_.end(), at);
        if (found != starts_.end() && *found == at) {
            return {end_, starts_.back(), static_cast<std::size_t>(starts_.end() - found)};
        }
        starts_.clear();
        std::size_t word = at;
        for (std::size_t next = type_word_then_space(text, word); next != kNone;
             next = type_word_then_space(text, word)) {
            starts_.push_back(word);
            word = next;
        }
        end_ = word;
        return {end_, starts_.empty() ? kNone : starts_.back(), starts_.size()};
    }

private:
    std::vector<std::size_t> starts_;
    std::size_t end_ = kNone;
};

struct NamedEnd {
    std::size_t end = 0;
    std::string_view name;
};

constexpr std::array<std::string_view, 8> kTypeModifiers = {"public", "protected", "private", "abstract",
                                                            "final",  "static",    "sealed",  "non-sealed"};
constexpr std::array<std::string_view, 4> kTypeKeywords = {"class", "interface", "enum", "record"};
constexpr std::array<std::string_view, 10> kMethodModifiers = {"public",   "protected",    "private", "static",
                                                               "final",    "abstract",     "synchronized",
                                                               "native",   "default",      "strictfp"};

class TypeScanner {
public:
    explicit TypeScanner(std::string_view text) : text_(text) {}

    std::optional<NamedEnd> at_line(std::size_t line) {
        const std::size_t keyword = modifiers_.from(text_, skip_indent(text_, line)).back();
        for (std::string_view word : kTypeKeywords) {
            const std::size_t name = word_then_space(text_, keyword, word);
            if (name == kNone) continue;
            if (name >= text_.size() || !name_start(text_[name])) return std::nullopt;
            const std::size_t end = name_end(text_, name + 1);
            return NamedEnd{end, text_.substr(name, end - name)};
        }
        return std::nullopt;
    }

private:
    std::string_view text_;
    ModifierRun modifiers_{kTypeModifiers};
};

// Modifiers, optional type parameters, type words, then `name (...)` with the parameter
// list closed on the same line. The type words and the name are found the way a
// backtracking match would: the most modifiers and words first, then fewer.
class MethodScanner {
public:
    explicit MethodScanner(std::string_view text) : text_(text) {}

    std::optional<NamedEnd> at_line(std::size_t line) {
        const auto modifiers = modifiers_.from(text_, skip_indent(text_, line));
        const std::size_t count = modifiers.size() - 1;
        const std::size_t after = modifiers.back();
        const bool parameters = after < text_.size() && text_[after] == '<';
        // Every modifier taken as one.
        const std::size_t first_word = parameters ? type_parameters_then_space(text_, after) : after;
        if (first_word != kNone) {
            if (auto found = declaration(words_.from(text_, first_word))) return found;
        }
        if (count == 0) return std::nullopt;
        // The last modifier taken as a type word; type parameters cannot follow a type word.
        TypeWords words = parameters ? TypeWords{after, kNone, 0} : words_.from(text_, after);
        if (words.count == 0) words.last = modifiers[count - 1];
        ++words.count;
        if (auto found = declaration(words)) return found;
        // One more modifier taken as a type word only lets the last word be the name.
        if (count >= 2 && words.count == 1) return name_and_parameters(words.last);
        return std::nullopt;
    }

private:
    std::optional<NamedEnd> declaration(const TypeWords& words) {
        if (words.count >= 1) {
            if (auto found = name_and_parameters(words.end)) return found;
        }
        if (words.count >= 2) return name_and_parameters(words.last);
        return std::nullopt;
    }

    // `name`, white space, then `(...)` closed before the line, a `;`, `{` or `}` ends.
    // Line starts in one run of words ask about the same places: the last answers are kept.
    std::optional<NamedEnd> name_and_parameters(std::size_t at) {
        for (const auto& [place, answer] : recent_) {
            if (place == at) return answer;
        }
        std::optional<NamedEnd> answer = compute_name_and_parameters(at);
        recent_[next_recent_] = {at, answer};
        next_recent_ ^= 1;
        return answer;
    }

    std::optional<NamedEnd> compute_name_and_parameters(std::size_t at) const {
        if (at >= text_.size() || !name_start(text_[at])) return std::nullopt;
        const std::size_t name_stop = name_end(text_, at + 1);
        const std::size_t open = skip_spaces(text_, name_stop);
        if (open >= text_.size() || text_[open] != '(') return std::nullopt;
        std::size_t close = kNone;
        for (std::size_t i = open + 1; i < text_.size(); ++i) {
            const char c = text_[i];
            if (c == ';' || c == '\n' || c == '{' || c == '}') break;
            if (c == ')') close = i;
        }
        if (close == kNone) return std::nullopt;
        return NamedEnd{close + 1, text_.substr(at, name_stop - at)};
    }

    std::string_view text_;
    ModifierRun modifiers_{kMethodModifiers};
    TypeWordRun words_;
    std::array<std::pair<std::size_t, std::optional<NamedEnd>>, 2> recent_{
        std::pair{kNone, std::optional<NamedEnd>{}}, std::pair{kNone, std::optional<NamedEnd>{}}};
    std::size_t next_recent_ = 0;
};

// Tries each line start in order and resumes after each declaration found.
template <typename Scanner>
std::vector<JavaDeclaration> scan_lines(std::string_view text) {
    std::vector<JavaDeclaration> out;
    Scanner scanner(text);
    std::size_t line = 0;
    while (line < text.size()) {
        std::size_t resume = line;
        if (auto found = scanner.at_line(line)) {
            out.push_back(JavaDeclaration{line, found->end, found->name});
            resume = found->end;
        }
        line = text.find('\n', resume);
        if (line == kNone) break;
        ++line;
    }
    return out;
}

}  // namespace

std::vector<JavaDeclaration> java_type_declarations(std::string_view text) { return scan_lines<TypeScanner>(text); }

std::vector<JavaDeclaration> java_method_declarations(std::string_view text) {
    return scan_lines<MethodScanner>(text);
}

}  // namespace ombly::search_index
