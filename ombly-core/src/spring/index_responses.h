// The Spring and MyBatis source indexes as the interface receives them. Locations are written
// as the index builders report them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/value.h"

namespace ombly {

struct SpringProperty {
    std::string name;
    std::optional<std::string> type_name;
    std::optional<std::string> description;
    std::optional<std::string> default_value;
    std::optional<std::string> source_path;
    std::optional<std::uint64_t> source_line;
    std::optional<std::uint64_t> source_column;
    friend bool operator==(const SpringProperty&, const SpringProperty&) = default;
};

struct SpringPropertyValue {
    std::string key;
    std::string value;
    std::string path;
    std::uint64_t line = 0;
    std::uint64_t column = 0;
    // None for the base configuration that applies without a profile.
    std::optional<std::string> profile;
    bool overrides_base_value = false;
    std::optional<std::string> target_path;
    std::optional<std::uint64_t> target_line;
    std::optional<std::uint64_t> target_column;
    friend bool operator==(const SpringPropertyValue&, const SpringPropertyValue&) = default;
};

struct SpringPropertyReference {
    std::string key;
    std::string path;
    std::uint64_t line = 0;
    std::uint64_t column = 0;
    friend bool operator==(const SpringPropertyReference&, const SpringPropertyReference&) = default;
};

struct SpringIndexDiagnostic {
    std::string path;
    std::uint64_t line = 0;
    std::uint64_t column = 0;
    // "warning" or "error".
    std::string severity;
    std::string message;
    friend bool operator==(const SpringIndexDiagnostic&, const SpringIndexDiagnostic&) = default;
};

struct SpringBean {
    std::string id;
    std::string name;
    std::string type_name;
    std::string path;
    std::uint64_t line = 0;
    std::uint64_t column = 0;
    std::string kind;
    friend bool operator==(const SpringBean&, const SpringBean&) = default;
};

struct SpringInjection {
    std::string path;
    std::uint64_t line = 0;
    std::uint64_t column = 0;
    std::string type_name;
    std::optional<std::string> qualifier;
    std::vector<std::string> bean_ids;
    friend bool operator==(const SpringInjection&, const SpringInjection&) = default;
};

// One request mapping.
struct SpringEndpoint {
    std::string id;
    std::vector<std::string> http_methods;
    std::string route;
    std::string controller;
    std::string method;
    std::string path;
    std::uint64_t line = 0;
    std::uint64_t column = 0;
    friend bool operator==(const SpringEndpoint&, const SpringEndpoint&) = default;
};

struct SpringIndexResponse {
    std::vector<SpringProperty> properties;
    std::vector<SpringPropertyValue> values;
    std::vector<SpringPropertyReference> property_references;
    std::vector<SpringIndexDiagnostic> diagnostics;
    std::vector<SpringBean> beans;
    std::vector<SpringInjection> injections;
    std::vector<SpringEndpoint> endpoints;
    friend bool operator==(const SpringIndexResponse&, const SpringIndexResponse&) = default;
};

// A mapped statement, linking its mapper XML declaration with the Java mapper method. The
// XML side has no end line.
struct MybatisStatement {
    std::string id;
    std::string namespace_name;
    std::string statement_id;
    std::string kind;
    std::string java_path;
    std::uint64_t java_line = 0;
    std::uint64_t java_column = 0;
    std::uint64_t java_end_line = 0;
    std::uint64_t java_end_column = 0;
    std::string xml_path;
    std::uint64_t xml_line = 0;
    std::uint64_t xml_column = 0;
    std::uint64_t xml_end_column = 0;
    friend bool operator==(const MybatisStatement&, const MybatisStatement&) = default;
};

struct MybatisIndexResponse {
    std::vector<MybatisStatement> statements;
    friend bool operator==(const MybatisIndexResponse&, const MybatisIndexResponse&) = default;
};

json::Value encode_spring_index_response(SpringIndexResponse index);
json::Value encode_mybatis_index_response(MybatisIndexResponse index);

}  // namespace ombly
