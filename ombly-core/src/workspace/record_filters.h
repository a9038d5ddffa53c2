// Lazy filters over separator-delimited tool output: gitlink and unmerged entries of a Git
// stage listing ("ls-files --stage -z"), the path fields of NUL-separated records, and the
// numbers of a dotted version text. Each holds a view of the caller's text and yields one
// item per call to next().
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace ombly::git_records {

// Splits at every separator; yields every piece, empty ones included.
class RecordCursor {
public:
    RecordCursor(std::string_view text, char separator) : text_(text), separator_(separator) {}
    std::optional<std::string_view> next();

private:
    std::string_view text_;
    char separator_;
    std::size_t at_ = 0;
    bool done_ = false;
};

// (path, object id) of entries with mode 160000 at stage 0.
class Gitlinks {
public:
    explicit Gitlinks(std::string_view listing) : records_(listing, '\0') {}
    std::optional<std::pair<std::string, std::string>> next();

private:
    RecordCursor records_;
};

// Paths of entries at a stage other than 0.
class UnmergedPaths {
public:
    explicit UnmergedPaths(std::string_view listing) : records_(listing, '\0') {}
    std::optional<std::string> next();

private:
    RecordCursor records_;
};

// The text after the first tab of every record that has one.
class PathsAfterTab {
public:
    explicit PathsAfterTab(std::string_view listing) : records_(listing, '\0') {}
    std::optional<std::string_view> next();

private:
    RecordCursor records_;
};

}  // namespace ombly::git_records

namespace ombly::version_text {

// The plain unsigned decimal parts of a dotted version ("+" allowed in front); others skipped.
class Numbers {
public:
    explicit Numbers(std::string_view text) : parts_(text, '.') {}
    std::optional<std::uint64_t> next();

private:
    git_records::RecordCursor parts_;
};

}  // namespace ombly::version_text
