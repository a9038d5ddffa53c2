// Answers about one Java source that the core computes from the text itself: where a
// reference's declaration is, which class the file declares, the editor structure, the usage
// counts above declarations, and the port a Spring Boot application is configured to use.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/value.h"

namespace ombly {

// Columns and offsets whose names begin with "utf16" count UTF-16 code units.
struct JavaSourceDefinitionResponse {
    std::uint64_t line = 0;
    std::uint64_t utf16_column = 0;
    friend bool operator==(const JavaSourceDefinitionResponse&, const JavaSourceDefinitionResponse&) = default;
};

struct JavaFoldRegion {
    std::string kind;
    std::uint64_t start_line = 0;
    std::uint64_t end_line = 0;
    std::uint64_t hidden_start = 0;
    std::uint64_t hidden_length = 0;
    friend bool operator==(const JavaFoldRegion&, const JavaFoldRegion&) = default;
};

struct JavaInlayHint {
    std::uint64_t line = 0;
    std::uint64_t utf16_column = 0;
    std::string label;
    friend bool operator==(const JavaInlayHint&, const JavaInlayHint&) = default;
};

struct JavaSyntaxHighlight {
    std::uint64_t utf16_start = 0;
    std::uint64_t utf16_length = 0;
    std::string role;
    friend bool operator==(const JavaSyntaxHighlight&, const JavaSyntaxHighlight&) = default;
};

struct JavaStructureResponse {
    std::vector<JavaFoldRegion> fold_regions;
    std::vector<JavaInlayHint> inlay_hints;
    std::vector<JavaSyntaxHighlight> syntax_highlights;
    friend bool operator==(const JavaStructureResponse&, const JavaStructureResponse&) = default;
};

struct JavaCodeVisionHint {
    std::uint64_t line = 0;
    std::uint64_t utf16_column = 0;
    std::string symbol;
    std::uint64_t usage_count = 0;
    friend bool operator==(const JavaCodeVisionHint&, const JavaCodeVisionHint&) = default;
};

// JSON null (the whole answer) when the reference resolves to nothing.
json::Value encode_java_source_definition(std::optional<JavaSourceDefinitionResponse> definition);
// {"className": ...}
json::Value encode_java_class_name_response(std::string class_name);
json::Value encode_java_structure_response(JavaStructureResponse structure);
// {"hints": [...]}
json::Value encode_java_code_vision_response(std::vector<JavaCodeVisionHint> hints);
// {"port": ...}, null when the configuration sets none.
json::Value encode_java_server_port(std::optional<std::uint64_t> port);

}  // namespace ombly
