#include "git/repository/workspace_paths.h"

#include <cerrno>
#include <vector>

#include "base/text/ascii_case.h"
#include "base/text/lossy_decode.h"
#include "git/repository/git_result.h"
#include "git/repository/git_text.h"
#include "git/wire/read_repository_requests.h"
#include "platform/files/file_status.h"
#include "platform/files/path_calls.h"
#include "platform/text/case_mapping.h"
#include "remote/workspace.h"
#include "runtime/serve_request.h"

namespace ombly::git::repository {
namespace {

bool ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool is_reserved_piece(std::string_view piece) {
    std::string stem(piece.substr(0, piece.find('.')));
    for (char& c : stem) c = ascii_upper(c);
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") return true;
    if (stem.size() < 4 || (stem.compare(0, 3, "COM") != 0 && stem.compare(0, 3, "LPT") != 0)) return false;
    const std::string_view rest = std::string_view(stem).substr(3);
    if (rest.size() == 1) return rest[0] >= '1' && rest[0] <= '9';
    return rest == "\xC2\xB9" || rest == "\xC2\xB2" || rest == "\xC2\xB3";
}

platform::IoError verbatim_refusal() { return platform::io_error(platform::IoErrorKind::InvalidInput, std::string(kVerbatimRefusal)); }

std::string strip_verbatim_prefix(const std::string& canonical) {
    const std::string slashed = with_forward_slashes(canonical);
    if (slashed.size() >= 8 && slashed.compare(0, 4, "//?/") == 0 && text::equals_ignoring_ascii_case(std::string_view(slashed).substr(4, 4), "unc/")) {
        return "\\\\" + canonical.substr(8);
    }
    if (slashed.compare(0, 4, "//?/") == 0) return canonical.substr(4);
    return canonical;
}

std::vector<std::string_view> components(std::string_view path) {
    std::vector<std::string_view> parts;
    if (!path.empty() && (path.front() == '/' || path.front() == '\\')) parts.emplace_back("/");
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/' || path[i] == '\\') {
            if (i > start) parts.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

bool same_component(std::string_view a, std::string_view b, bool first) {
    if (first && a.size() == 2 && b.size() == 2 && a[1] == ':' && b[1] == ':') return ascii_upper(a[0]) == ascii_upper(b[0]);
    return a == b;
}

}  // namespace

std::optional<platform::IoError> reject_verbatim_path(std::string_view path) {
    const std::string s = with_forward_slashes(text::decode_utf8_lossy(path));
    const bool verbatim = s.size() >= 4 && s.compare(0, 4, "//?/") == 0;
    std::string r = s;
    if (verbatim) {
        r = s.size() >= 8 && text::equals_ignoring_ascii_case(std::string_view(s).substr(4, 4), "unc/") ? "//" + s.substr(8) : s.substr(4);
    }
    const bool drive = r.size() >= 3 && r[1] == ':' && r[2] == '/' && ascii_letter(r[0]);
    const bool unc = r.size() >= 2 && r[0] == '/' && r[1] == '/';
    const std::vector<std::string_view> pieces = split_all(r, "/");
    const std::size_t first = unc ? 2 : drive ? 1 : 0;
    bool refused = false;
    for (std::size_t i = first; i < pieces.size() && !refused; ++i) {
        const std::string_view piece = pieces[i];
        if (piece == "." || piece == "..") {
            refused = verbatim;
            continue;
        }
        if (!piece.empty() && (piece.back() == ' ' || piece.back() == '.')) refused = true;
        if (is_reserved_piece(piece)) refused = true;
    }
    if (s.size() >= 4 && s.compare(0, 4, "//./") == 0) refused = true;
    if (verbatim && !drive && !unc) refused = true;
    if (refused) return verbatim_refusal();
    return std::nullopt;
}

platform::IoResult<std::string> canonicalize_workspace_path(std::string_view path) {
    if (auto refused = reject_verbatim_path(path)) return fail(std::move(*refused));
    const std::string text(path);
    if (text.empty()) return fail(platform::io_error_from_errno(ENOENT));
    auto canonical = platform::files::real_path(text);
    if (!canonical) return fail(std::move(canonical).error());
    if (auto refused = reject_verbatim_path(*canonical)) return fail(std::move(*refused));
    return strip_verbatim_prefix(*canonical);
}

platform::IoResult<std::string> canonicalize_repository_path(std::string_view path) {
    auto canonical = canonicalize_workspace_path(path);
    if (canonical) return canonical;
    if (canonical.error().kind == platform::IoErrorKind::InvalidInput) return canonical;
    return std::string(path);
}

CoreError workspace_path_error(const platform::IoError& error) {
    if (error.kind == platform::IoErrorKind::InvalidInput) return CoreError::make(CoreErrorCode::InvalidRequest, error.message);
    return CoreError::make(CoreErrorCode::WorkspaceNotFound, "Workspace does not exist");
}

std::optional<CoreError> remote_workspace_unavailable(const RequestContext& context) {
    if (!context.remote()) return std::nullopt;
    return CoreError::make(CoreErrorCode::NotSupported, "Git on a remote workspace is not available in this build");
}

CoreResult<std::string> validate_workspace(const RequestContext& context, std::string_view root) {
    return existing_workspace_folder(context, std::string(root));
}

CoreResult<std::string> existing_workspace_folder(const RequestContext& context, const std::string& root) {
    if (auto unavailable = remote_workspace_unavailable(context)) return fail(std::move(*unavailable));
    auto canonical = canonicalize_workspace_path(root);
    if (!canonical) return fail(workspace_path_error(canonical.error()));
    const auto info = platform::files::file_status(*canonical);
    if (!info) {
        const int error = info.error().os_code;
        if (error == ENOENT || error == ENOTDIR) return fail(CoreError::make(CoreErrorCode::WorkspaceNotFound, "Workspace does not exist"));
        return fail(core_error_from_io(platform::error_number(info.error())));
    }
    if (!info->is_directory()) return fail(CoreError::make(CoreErrorCode::WorkspaceNotFound, "Workspace does not exist"));
    return std::move(*canonical);
}

CoreResult<std::optional<std::string>> repository_toplevel(const RequestContext& context,
                                                           const std::string& workspace) {
    auto result = run_recorded(context, workspace, {"rev-parse", "--show-toplevel"});
    if (!result) return fail(std::move(result).error());
    if (result->exit_code != 0) return std::optional<std::string>();
    const std::string_view printed = trim_line_ends(result->stdout_text);
    if (printed.empty()) return std::optional<std::string>();
    auto canonical = canonicalize_workspace_path(printed);
    if (!canonical) return fail(workspace_path_error(canonical.error()));
    return std::optional<std::string>(std::move(*canonical));
}

std::string with_forward_slashes(std::string_view path) {
    std::string out(path);
    for (char& c : out) {
        if (c == '\\') c = '/';
    }
    return out;
}

std::string path_sort_key(std::string_view path) { return platform::text::to_lower(with_forward_slashes(text::decode_utf8_lossy(path))); }

bool same_path(std::string_view a, std::string_view b) {
    const auto left = components(a);
    const auto right = components(b);
    if (left.size() != right.size()) return false;
    for (std::size_t i = 0; i < left.size(); ++i) {
        if (!same_component(left[i], right[i], i == 0)) return false;
    }
    return true;
}

bool path_inside(std::string_view path, std::string_view folder) {
    const auto inner = components(path);
    const auto outer = components(folder);
    if (outer.size() > inner.size()) return false;
    for (std::size_t i = 0; i < outer.size(); ++i) {
        if (!same_component(inner[i], outer[i], i == 0)) return false;
    }
    return true;
}

namespace {

CoreResult<json::Value> repository_root_reply(RequestContext& context,
                                              const git::wire::GitRepositoryRootRequest& request) {
    auto workspace = validate_workspace(context, request.root);
    if (!workspace) return fail(std::move(workspace).error());
    auto top = repository_toplevel(context, *workspace);
    if (!top) return fail(std::move(top).error());
    if (!*top) return json::Value();
    return json::Value(with_forward_slashes(text::decode_utf8_lossy(**top)));
}

}  // namespace

CoreResult<json::Value> serve_repository_root(CommandCall& call) {
    return serve_request<git::wire::GitRepositoryRootRequest>(call, repository_root_reply);
}

}  // namespace ombly::git::repository
