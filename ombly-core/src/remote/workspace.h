// The remote workspace a request works in. It travels in the request's context; the workspace
// file layer and the Git runner consult it to work on the remote host instead of the local disk.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "codec/codec.h"

namespace ombly::remote {

class RemoteSession;

// The envelope's `remoteWorkspace`.
struct Workspace {
    std::string session_id;
    std::string local_root;
    std::string remote_root;
};

struct CurrentWorkspace {
    Workspace workspace;
    std::shared_ptr<RemoteSession> session;
};

// Roots must be absolute, free of parent components, and the local root must name a folder
// (not a bare file-system root).
bool is_valid_local_root(std::string_view path);
bool is_valid_remote_root(std::string_view path);

}  // namespace ombly::remote

template <>
struct ombly::codec::Record<ombly::remote::Workspace> {
    using T = ombly::remote::Workspace;
    static constexpr std::string_view name = "Workspace";
    static constexpr bool strict = true;
    static constexpr auto fields = std::tuple{
        required("sessionId", &T::session_id),
        required("localRoot", &T::local_root),
        required("remoteRoot", &T::remote_root),
    };
};
