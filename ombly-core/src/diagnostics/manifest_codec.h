// Codec tables of the snapshot manifest request. Include only from .cpp files.
#pragma once

#include "codec/codec.h"
#include "diagnostics/manifest.h"

template <>
struct ombly::codec::Record<ombly::diagnostics::DiagnosticsEnvironmentInfo> {
    using T = ombly::diagnostics::DiagnosticsEnvironmentInfo;
    static constexpr std::string_view name = "DiagnosticsEnvironmentInfo";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{
        required("appVersion", &T::app_version),         required("osName", &T::os_name),
        required("osVersion", &T::os_version),           required("cpuCoreCount", &T::cpu_core_count),
        required("memoryRssBytes", &T::memory_rss_bytes), required("diskFreeBytes", &T::disk_free_bytes),
    };
};

template <>
struct ombly::codec::Record<ombly::diagnostics::DiagnosticsFileEntry> {
    using T = ombly::diagnostics::DiagnosticsFileEntry;
    static constexpr std::string_view name = "DiagnosticsFileEntry";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{
        required("relativePath", &T::relative_path),
        required("sizeBytes", &T::size_bytes),
        required("description", &T::description),
    };
};

template <>
struct ombly::codec::Record<ombly::diagnostics::BuildManifestRequest> {
    using T = ombly::diagnostics::BuildManifestRequest;
    static constexpr std::string_view name = "BuildManifestRequest";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{
        required("environment", &T::environment),
        required("files", &T::files),
        required("generatedAtEpochMilliseconds", &T::generated_at_epoch_milliseconds),
    };
};
