// Housekeeping answers around the Java language server: whether a workspace calls for it and
// how changed paths are treated, which cached JDT workspaces expired, and the fingerprint of
// the build files that keys the server's workspace.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/value.h"

namespace ombly {

enum class JavaWorkspaceChangeKind { Ignored, Source, BuildConfiguration, Other };

struct JavaWorkspaceChange {
    std::string path;
    JavaWorkspaceChangeKind kind = JavaWorkspaceChangeKind::Other;
    friend bool operator==(const JavaWorkspaceChange&, const JavaWorkspaceChange&) = default;
};

struct JavaWorkspacePolicyResponse {
    bool should_start = false;
    std::optional<std::string> representative_java_path;
    std::vector<JavaWorkspaceChange> changes;
    friend bool operator==(const JavaWorkspacePolicyResponse&, const JavaWorkspacePolicyResponse&) = default;
};

struct JdtCacheRetentionResponse {
    std::uint64_t retention_days = 0;
    std::vector<std::string> expired_workspace_keys;
    friend bool operator==(const JdtCacheRetentionResponse&, const JdtCacheRetentionResponse&) = default;
};

json::Value encode_java_workspace_policy(JavaWorkspacePolicyResponse policy);
json::Value encode_jdt_ls_cache_retention(JdtCacheRetentionResponse retention);
// {"workspaceFingerprint": ...}
json::Value encode_jdt_ls_workspace_fingerprint(std::string fingerprint);

}  // namespace ombly
