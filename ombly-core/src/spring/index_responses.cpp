#include "spring/index_responses.h"

#include <tuple>

#include "codec/codec.h"

namespace ombly::codec {

template <>
struct Record<SpringProperty> {
    using T = SpringProperty;
    static constexpr std::string_view name = "SpringProperty";
    static constexpr auto fields = std::tuple{
        required("name", &T::name),
        optional("typeName", &T::type_name).null_when_none(),
        optional("description", &T::description).null_when_none(),
        optional("defaultValue", &T::default_value).null_when_none(),
        optional("sourcePath", &T::source_path).null_when_none(),
        optional("sourceLine", &T::source_line).null_when_none(),
        optional("sourceColumn", &T::source_column).null_when_none(),
    };
};

template <>
struct Record<SpringPropertyValue> {
    using T = SpringPropertyValue;
    static constexpr std::string_view name = "SpringPropertyValue";
    static constexpr auto fields = std::tuple{
        required("key", &T::key),
        required("value", &T::value),
        required("path", &T::path),
        required("line", &T::line),
        required("column", &T::column),
        optional("profile", &T::profile).null_when_none(),
        required("overridesBaseValue", &T::overrides_base_value),
        optional("targetPath", &T::target_path).null_when_none(),
        optional("targetLine", &T::target_line).null_when_none(),
        optional("targetColumn", &T::target_column).null_when_none(),
    };
};

template <>
struct Record<SpringPropertyReference> {
    using T = SpringPropertyReference;
    static constexpr std::string_view name = "SpringPropertyReference";
    static constexpr auto fields = std::tuple{
        required("key", &T::key),
        required("path", &T::path),
        required("line", &T::line),
        required("column", &T::column),
    };
};

template <>
struct Record<SpringIndexDiagnostic> {
    using T = SpringIndexDiagnostic;
    static constexpr std::string_view name = "SpringIndexDiagnostic";
    static constexpr auto fields = std::tuple{
        required("path", &T::path),
        required("line", &T::line),
        required("column", &T::column),
        required("severity", &T::severity),
        required("message", &T::message),
    };
};

template <>
struct Record<SpringBean> {
    using T = SpringBean;
    static constexpr std::string_view name = "SpringBean";
    static constexpr auto fields = std::tuple{
        required("id", &T::id),
        required("name", &T::name),
        required("typeName", &T::type_name),
        required("path", &T::path),
        required("line", &T::line),
        required("column", &T::column),
        required("kind", &T::kind),
    };
};

template <>
struct Record<SpringInjection> {
    using T = SpringInjection;
    static constexpr std::string_view name = "SpringInjection";
    static constexpr auto fields = std::tuple{
        required("path", &T::path),
        required("line", &T::line),
        required("column", &T::column),
        required("typeName", &T::type_name),
        optional("qualifier", &T::qualifier).null_when_none(),
        required("beanIds", &T::bean_ids),
    };
};

template <>
struct Record<SpringEndpoint> {
    using T = SpringEndpoint;
    static constexpr std::string_view name = "SpringEndpoint";
    static constexpr auto fields = std::tuple{
        required("id", &T::id),
        required("httpMethods", &T::http_methods),
        required("route", &T::route),
        required("controller", &T::controller),
        required("method", &T::method),
        required("path", &T::path),
        required("line", &T::line),
        required("column", &T::column),
    };
};

template <>
struct Record<SpringIndexResponse> {
    using T = SpringIndexResponse;
    static constexpr std::string_view name = "SpringIndexResponse";
    static constexpr auto fields = std::tuple{
        required("properties", &T::properties),
        required("values", &T::values),
        required("propertyReferences", &T::property_references),
        required("diagnostics", &T::diagnostics),
        required("beans", &T::beans),
        required("injections", &T::injections),
        required("endpoints", &T::endpoints),
    };
};

template <>
struct Record<MybatisStatement> {
    using T = MybatisStatement;
    static constexpr std::string_view name = "MybatisStatement";
    static constexpr auto fields = std::tuple{
        required("id", &T::id),
        required("namespace", &T::namespace_name),
        required("statementId", &T::statement_id),
        required("kind", &T::kind),
        required("javaPath", &T::java_path),
        required("javaLine", &T::java_line),
        required("javaColumn", &T::java_column),
        required("javaEndLine", &T::java_end_line),
        required("javaEndColumn", &T::java_end_column),
        required("xmlPath", &T::xml_path),
        required("xmlLine", &T::xml_line),
        required("xmlColumn", &T::xml_column),
        required("xmlEndColumn", &T::xml_end_column),
    };
};

template <>
struct Record<MybatisIndexResponse> {
    using T = MybatisIndexResponse;
    static constexpr std::string_view name = "MybatisIndexResponse";
    static constexpr auto fields = std::tuple{required("statements", &T::statements)};
};

}  // namespace ombly::codec

namespace ombly {

json::Value encode_spring_index_response(SpringIndexResponse index) { return codec::encode(index); }

json::Value encode_mybatis_index_response(MybatisIndexResponse index) { return codec::encode(index); }

}  // namespace ombly
