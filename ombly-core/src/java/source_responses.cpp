#include "java/source_responses.h"

#include <tuple>

#include "codec/codec.h"

namespace ombly {
namespace {

struct JavaClassNameResponse {
    std::string class_name;
};

struct JavaCodeVisionResponse {
    std::vector<JavaCodeVisionHint> hints;
};

struct JavaServerPortResponse {
    std::optional<std::uint64_t> port;
};

}  // namespace
}  // namespace ombly

namespace ombly::codec {

template <>
struct Record<JavaSourceDefinitionResponse> {
    using T = JavaSourceDefinitionResponse;
    static constexpr std::string_view name = "JavaSourceDefinitionResponse";
    static constexpr auto fields = std::tuple{
        required("line", &T::line),
        required("utf16Column", &T::utf16_column),
    };
};

template <>
struct Record<JavaFoldRegion> {
    using T = JavaFoldRegion;
    static constexpr std::string_view name = "JavaFoldRegion";
    static constexpr auto fields = std::tuple{
        required("kind", &T::kind),
        required("startLine", &T::start_line),
        required("endLine", &T::end_line),
        required("hiddenStart", &T::hidden_start),
        required("hiddenLength", &T::hidden_length),
    };
};

template <>
struct Record<JavaInlayHint> {
    using T = JavaInlayHint;
    static constexpr std::string_view name = "JavaInlayHint";
    static constexpr auto fields = std::tuple{
        required("line", &T::line),
        required("utf16Column", &T::utf16_column),
        required("label", &T::label),
    };
};

template <>
struct Record<JavaSyntaxHighlight> {
    using T = JavaSyntaxHighlight;
    static constexpr std::string_view name = "JavaSyntaxHighlight";
    static constexpr auto fields = std::tuple{
        required("utf16Start", &T::utf16_start),
        required("utf16Length", &T::utf16_length),
        required("role", &T::role),
    };
};

template <>
struct Record<JavaStructureResponse> {
    using T = JavaStructureResponse;
    static constexpr std::string_view name = "JavaStructureResponse";
    static constexpr auto fields = std::tuple{
        required("foldRegions", &T::fold_regions),
        required("inlayHints", &T::inlay_hints),
        required("syntaxHighlights", &T::syntax_highlights),
    };
};

template <>
struct Record<JavaCodeVisionHint> {
    using T = JavaCodeVisionHint;
    static constexpr std::string_view name = "JavaCodeVisionHint";
    static constexpr auto fields = std::tuple{
        required("line", &T::line),
        required("utf16Column", &T::utf16_column),
        required("symbol", &T::symbol),
        required("usageCount", &T::usage_count),
    };
};

template <>
struct Record<JavaClassNameResponse> {
    using T = JavaClassNameResponse;
    static constexpr std::string_view name = "JavaClassNameResponse";
    static constexpr auto fields = std::tuple{required("className", &T::class_name)};
};

template <>
struct Record<JavaCodeVisionResponse> {
    using T = JavaCodeVisionResponse;
    static constexpr std::string_view name = "JavaCodeVisionResponse";
    static constexpr auto fields = std::tuple{required("hints", &T::hints)};
};

template <>
struct Record<JavaServerPortResponse> {
    using T = JavaServerPortResponse;
    static constexpr std::string_view name = "JavaServerPortResponse";
    static constexpr auto fields = std::tuple{optional("port", &T::port).null_when_none()};
};

}  // namespace ombly::codec

namespace ombly {

json::Value encode_java_source_definition(std::optional<JavaSourceDefinitionResponse> definition) {
    return codec::encode(definition);
}

json::Value encode_java_class_name_response(std::string class_name) {
    return codec::encode(JavaClassNameResponse{std::move(class_name)});
}

json::Value encode_java_structure_response(JavaStructureResponse structure) { return codec::encode(structure); }

json::Value encode_java_code_vision_response(std::vector<JavaCodeVisionHint> hints) {
    return codec::encode(JavaCodeVisionResponse{std::move(hints)});
}

json::Value encode_java_server_port(std::optional<std::uint64_t> port) {
    return codec::encode(JavaServerPortResponse{port});
}

}  // namespace ombly
