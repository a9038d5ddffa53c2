#include "wire/git_workspace_rules.h"

#include <algorithm>
#include <array>

#include "base/text/ascii_case.h"
#include "base/text/utf8.h"
#include "platform/text/case_mapping.h"

namespace ombly {

namespace {

bool is_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

std::string_view file_name_of(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool looks_like_secret(std::string_view name) {
    if (name == ".env" || name.starts_with(".env.")) return true;
    constexpr std::array<std::string_view, 5> exact = {"id_rsa", "auth.json", "id_ed25519", "credentials.json",
                                                       ".credentials.json"};
    if (std::find(exact.begin(), exact.end(), name) != exact.end()) return true;
    if (name.size() < 4) return false;
    constexpr std::array<std::string_view, 4> suffixes = {".pem", ".key", ".p12", ".pfx"};
    return std::any_of(suffixes.begin(), suffixes.end(), [&](std::string_view suffix) { return name.ends_with(suffix); });
}

}  // namespace

bool are_git_object_ids(std::span<const std::string> texts) {
    return std::all_of(texts.begin(), texts.end(), [](const std::string& text) {
        return (text.size() == 40 || text.size() == 64) && std::all_of(text.begin(), text.end(), is_hex_digit);
    });
}

std::optional<LineValue> find_line_value(std::span<const std::string> lines, std::string_view key) {
    for (const std::string& line : lines) {
        if (line == key) return LineValue{std::nullopt};
        if (line.size() > key.size() && line.starts_with(key) && line[key.size()] == ' ') {
            return LineValue{std::string_view(line).substr(key.size() + 1)};
        }
    }
    return std::nullopt;
}

std::size_t next_local_reference_without_upstream(std::span<const git::GitReferenceEntry> references,
                                                  std::size_t from) {
    for (std::size_t i = from; i < references.size(); ++i) {
        if (references[i].kind == "local" && !references[i].upstream_short_name) return i;
    }
    return references.size();
}

bool has_forbidden_path_segment(std::span<const std::string> segments) {
    return std::any_of(segments.begin(), segments.end(), [](const std::string& segment) {
        return segment == "." || segment == ".." || segment.find_first_of("?*:<>\"|") != std::string::npos;
    });
}

bool has_matching_executable_name(std::span<const std::string> names, std::string_view path) {
    const std::string_view name = file_name_of(path);
    if (!text::is_valid_utf8(name)) return false;
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& candidate) { return text::equals_ignoring_ascii_case(candidate, name); });
}

bool has_sensitive_file(std::span<const std::string> paths) {
    return std::any_of(paths.begin(), paths.end(), [](const std::string& path) {
        std::string normalized = path;
        std::replace(normalized.begin(), normalized.end(), '\\', '/');
        const std::string lowered = platform::text::to_lower(normalized);
        return looks_like_secret(file_name_of(lowered));
    });
}

std::map<std::string, std::string> manual_index_entries(std::span<const std::string> names) {
    std::map<std::string, std::string> entries;
    for (const std::string& name : names) entries.emplace(name, "manual");
    return entries;
}

}  // namespace ombly
