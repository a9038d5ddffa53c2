// Small filtering walks that handlers of other areas use: each walks a list its caller owns
// and yields, one step at a time, only the elements that pass its test. A caller may stop
// after any step; nothing is kept beyond the position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/value.h"

namespace ombly::ai_reply {

// The `text` of every "output_text" element of the `content` arrays of the reply's output
// items.
class OutputTextParts {
public:
    explicit OutputTextParts(const json::Array& items) : items_(items) {}
    std::optional<std::string_view> next();

private:
    const json::Array& items_;
    std::size_t item_ = 0;
    std::size_t part_ = 0;
};

// The `text` of every "text" block of the reply's content.
class TextBlocks {
public:
    explicit TextBlocks(const json::Array& blocks) : blocks_(blocks) {}
    std::optional<std::string_view> next();

private:
    const json::Array& blocks_;
    std::size_t at_ = 0;
};

}  // namespace ombly::ai_reply

namespace ombly::run_config {

// (`id`, `cwd` or ".") of every entry whose `extensions` object holds a string `maven`.
class MavenExtensionEntries {
public:
    explicit MavenExtensionEntries(const json::Array& entries) : entries_(entries) {}
    std::optional<std::pair<std::string, std::string>> next();

private:
    const json::Array& entries_;
    std::size_t at_ = 0;
};

}  // namespace ombly::run_config

namespace ombly::version_numbers {

// Every run of ASCII digits of the text as an unsigned 32-bit number; runs too large are
// skipped.
class DigitRuns {
public:
    explicit DigitRuns(std::string_view text) : text_(text) {}
    std::optional<std::uint32_t> next();

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace ombly::version_numbers

namespace ombly::workspace_walk {

// The names of the entries of one directory that are directories and not links; names that
// are not UTF-8 and entries that cannot be read are skipped.
class SubdirectoryNames {
public:
    explicit SubdirectoryNames(const std::filesystem::path& directory);
    std::optional<std::string> next();

private:
    std::filesystem::directory_iterator it_;
};

}  // namespace ombly::workspace_walk
