// The remote branch of the workspace file layer: each operation as host methods of the
// remote workspace protocol, with local paths mapped to host paths and back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"
#include "protocol/cancellation.h"
#include "remote/workspace.h"
#include "runtime/request_context.h"
#include "workspace/workspace_fs.h"

namespace ombly::remote_files {

using workspace_fs::WorkspaceDirEntry;
using workspace_fs::WorkspaceMetadata;

// A request's remote workspace, with the operation whose cancellation every host call checks.
struct Current {
    const remote::Workspace& workspace;
    const std::shared_ptr<remote::RemoteSession>& session;
    const cancellation::OperationContext& operation;
};

// The remote workspace of the request, or none when it runs locally.
std::optional<Current> current_of(const RequestContext& context);

// The host's path for a local path: the local root stripped, the rest joined onto the
// remote root with "/".
platform::IoResult<std::string> remote_path_string(const remote::Workspace& workspace, const std::string& local);
// The local path of a path the host reported.
std::string to_local_path(const remote::Workspace& workspace, std::string_view host_path);
// A path as seen on the request's execution host, as a local path (unchanged outside remote work).
std::string host_to_local_path(const RequestContext& context, std::string_view path);

// One host call with the cancellation checks and error mapping of the layer.
platform::IoResult<json::Value> remote_call(const Current& current, std::string_view method, json::Object params);

platform::IoResult<WorkspaceMetadata> metadata(const Current& current, const std::string& path);
platform::IoResult<WorkspaceMetadata> symlink_metadata(const Current& current, const std::string& path);
platform::IoResult<std::string> canonicalize(const Current& current, const std::string& path);
platform::IoResult<std::string> read(const Current& current, const std::string& path);
platform::IoStatus write(const Current& current, const std::string& path, std::string_view bytes);
platform::IoStatus rename(const Current& current, const std::string& from, const std::string& to);
platform::IoResult<std::uint64_t> copy(const Current& current, const std::string& from, const std::string& to);
platform::IoStatus remove_dir_all(const Current& current, const std::string& path);
platform::IoResult<std::vector<platform::IoResult<WorkspaceDirEntry>>> read_dir(const Current& current, const std::string& path);
platform::IoStatus create_dir(const Current& current, const std::string& path, bool recursive, bool owner_only);

bool is_valid_utf8(std::string_view bytes);

}  // namespace ombly::remote_files
