#include "java/workspace_responses.h"

#include <array>
#include <tuple>

#include "codec/codec.h"

namespace ombly {
namespace {

struct JdtWorkspaceFingerprintResponse {
    std::string workspace_fingerprint;
};

}  // namespace
}  // namespace ombly

namespace ombly::codec {

template <>
struct Enum<JavaWorkspaceChangeKind> {
    static constexpr std::array<std::string_view, 4> tokens = {"ignored", "source", "buildConfiguration", "other"};
};

template <>
struct Record<JavaWorkspaceChange> {
    using T = JavaWorkspaceChange;
    static constexpr std::string_view name = "JavaWorkspaceChange";
    static constexpr auto fields = std::tuple{required("path", &T::path), required("kind", &T::kind)};
};

template <>
struct Record<JavaWorkspacePolicyResponse> {
    using T = JavaWorkspacePolicyResponse;
    static constexpr std::string_view name = "JavaWorkspacePolicyResponse";
    static constexpr auto fields = std::tuple{
        required("shouldStart", &T::should_start),
        optional("representativeJavaPath", &T::representative_java_path),
        required("changes", &T::changes),
    };
};

template <>
struct Record<JdtCacheRetentionResponse> {
    using T = JdtCacheRetentionResponse;
    static constexpr std::string_view name = "JdtCacheRetentionResponse";
    static constexpr auto fields = std::tuple{
        required("retentionDays", &T::retention_days),
        required("expiredWorkspaceKeys", &T::expired_workspace_keys),
    };
};

template <>
struct Record<JdtWorkspaceFingerprintResponse> {
    using T = JdtWorkspaceFingerprintResponse;
    static constexpr std::string_view name = "JdtWorkspaceFingerprintResponse";
    static constexpr auto fields = std::tuple{required("workspaceFingerprint", &T::workspace_fingerprint)};
};

}  // namespace ombly::codec

namespace ombly {

json::Value encode_java_workspace_policy(JavaWorkspacePolicyResponse policy) { return codec::encode(policy); }

json::Value encode_jdt_ls_cache_retention(JdtCacheRetentionResponse retention) { return codec::encode(retention); }

json::Value encode_jdt_ls_workspace_fingerprint(std::string fingerprint) {
    return codec::encode(JdtWorkspaceFingerprintResponse{std::move(fingerprint)});
}

}  // namespace ombly
