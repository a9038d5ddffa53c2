// The Java build status that explains why a Java language operation failed.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <tuple>

#include "codec/codec.h"

namespace ombly {

// Whether the build markers were read for the whole workspace or for the launch target alone.
enum class JavaBuildMarkerScope { Workspace, LaunchTarget };

enum class JavaBuildRecovery { RebuildJavaIndex, None };

struct JavaBuildReport {
    JavaBuildMarkerScope marker_scope = JavaBuildMarkerScope::Workspace;
    bool builder_failed_earlier = false;
    std::uint64_t elapsed_milliseconds = 0;
    JavaBuildRecovery recovery = JavaBuildRecovery::None;

    friend bool operator==(const JavaBuildReport&, const JavaBuildReport&) = default;
};

}  // namespace ombly

template <>
struct ombly::codec::Enum<ombly::JavaBuildMarkerScope> {
    static constexpr std::array<std::string_view, 2> tokens = {"workspace", "launchTarget"};
};

template <>
struct ombly::codec::Enum<ombly::JavaBuildRecovery> {
    static constexpr std::array<std::string_view, 2> tokens = {"rebuildJavaIndex", "none"};
};

template <>
struct ombly::codec::Record<ombly::JavaBuildReport> {
    using T = ombly::JavaBuildReport;
    static constexpr std::string_view name = "JavaBuildReport";
    static constexpr auto fields = std::tuple{
        required("markerScope", &T::marker_scope),
        required("builderFailedEarlier", &T::builder_failed_earlier),
        required("elapsedMilliseconds", &T::elapsed_milliseconds),
        required("recovery", &T::recovery),
    };
};
