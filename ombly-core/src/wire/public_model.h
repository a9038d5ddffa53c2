// The part of a build model that a producer build system shares with its consumers: its
// projects, targets and content roots, with the ids the build model gave them.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "codec/codec.h"
#include "wire/build_enums.h"

namespace ombly {

struct CanonicalProject {
    std::string id;
    std::string path;
    std::string name;
    std::optional<std::string> display_name;
    std::optional<std::string> parent_id;
    std::map<std::string, std::string> properties;

    friend bool operator==(const CanonicalProject&, const CanonicalProject&) = default;
};

struct CanonicalTarget {
    std::string id;
    std::string project_id;
    std::string name;
    std::string path;
    std::vector<std::string> tags;
    std::map<std::string, std::string> properties;

    friend bool operator==(const CanonicalTarget&, const CanonicalTarget&) = default;
};

struct CanonicalContentRoot {
    std::string project_id;
    std::string path;
    ContentRootKind kind = ContentRootKind::Source;

    friend bool operator==(const CanonicalContentRoot&, const CanonicalContentRoot&) = default;
};

struct PublicModel {
    std::vector<CanonicalProject> projects;
    std::vector<CanonicalTarget> targets;
    std::vector<CanonicalContentRoot> content_roots;

    friend bool operator==(const PublicModel&, const PublicModel&) = default;
};

json::Value encode_public_model(const PublicModel& model);

}  // namespace ombly

template <>
struct ombly::codec::Record<ombly::CanonicalProject> {
    using T = ombly::CanonicalProject;
    static constexpr std::string_view name = "CanonicalProject";
    static constexpr auto fields = std::tuple{
        required("id", &T::id),
        required("path", &T::path),
        required("name", &T::name),
        optional("displayName", &T::display_name).null_when_none(),
        optional("parentID", &T::parent_id).null_when_none(),
        defaulted("properties", &T::properties),
    };
};

template <>
struct ombly::codec::Record<ombly::CanonicalTarget> {
    using T = ombly::CanonicalTarget;
    static constexpr std::string_view name = "CanonicalTarget";
    static constexpr auto fields = std::tuple{
        required("id", &T::id),
        required("projectID", &T::project_id),
        required("name", &T::name),
        required("path", &T::path),
        defaulted("tags", &T::tags),
        defaulted("properties", &T::properties),
    };
};

template <>
struct ombly::codec::Record<ombly::CanonicalContentRoot> {
    using T = ombly::CanonicalContentRoot;
    static constexpr std::string_view name = "CanonicalContentRoot";
    static constexpr auto fields = std::tuple{
        required("projectID", &T::project_id),
        required("path", &T::path),
        required("kind", &T::kind),
    };
};

template <>
struct ombly::codec::Record<ombly::PublicModel> {
    using T = ombly::PublicModel;
    static constexpr std::string_view name = "PublicModel";
    static constexpr auto fields = std::tuple{
        required("projects", &T::projects),
        required("targets", &T::targets),
        required("contentRoots", &T::content_roots),
    };
};
