// The path rules that every root and path of a request meets before the file system does: the
// request path checks, the workspace root and its canonical form, containment of paths that may
// not exist yet, the Git workspace checks and the text helpers. Roots and paths are any bytes;
// nothing may crash, and a text holding a NUL byte is never accepted (the system would read it
// only up to the NUL and so name another file). The rules only look: paths are resolved and
// stat'ed, never written; the one folder the harness makes is its own temporary tree.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "git/repository/workspace_paths.h"
#include "protocol/relative_path.h"
#include "runtime/core.h"
#include "runtime/request_context.h"
#include "workspace/listing_filters.h"
#include "workspace/paths.h"
#include "workspace/workspace_fs.h"

namespace {

namespace stdfs = std::filesystem;

// A small workspace: a file, a folder, a link that leaves the tree and one that leads nowhere.
class Workspace {
public:
    Workspace() {
        std::string pattern = (stdfs::temp_directory_path() / "ombly-fuzz-paths-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        root_ = stdfs::canonical(pattern).string();
        std::error_code ignored;
        stdfs::create_directories(root_ + "/src/main", ignored);
        std::ofstream(root_ + "/src/main/A.java") << "class A {}\n";
        stdfs::create_symlink("/", root_ + "/out", ignored);
        stdfs::create_symlink(root_ + "/missing", root_ + "/dangling", ignored);
    }
    ~Workspace() {
        std::error_code ignored;
        stdfs::remove_all(root_, ignored);
    }
    const std::string& root() const { return root_; }

private:
    std::string root_;
};

const Workspace& workspace() {
    static const Workspace made;
    return made;
}

// The rules read files locally, as for a request without a remote workspace.
const ombly::RequestContext& local_request() {
    static ombly::Core core;
    static const ombly::RequestContext context{core};
    return context;
}

bool holds_nul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

void require(bool condition) {
    if (!condition) std::abort();
}

// A rule's answer for a text with a NUL must be a refusal; an accepted answer holds no NUL.
template <typename R>
void require_refused_with_nul(std::string_view input, const R& answer) {
    if (holds_nul(input)) require(!answer);
    if (answer) require(!holds_nul(*answer));
}

void relative_rules(std::string_view path) {
    require(!holds_nul(path) || ombly::is_unsafe_relative_path(path));
    require_refused_with_nul(path, ombly::files::normalize_request_path(path));
    require_refused_with_nul(path, ombly::files::next_safe_relative_path(path));
}

void root_rules(std::string_view root) {
    const std::string text(root);
    require_refused_with_nul(root, ombly::files::canonical_workspace_root(local_request(), root));
    require(!holds_nul(root) || !ombly::workspace_fs::metadata(local_request(), text));
    require_refused_with_nul(root, ombly::workspace_fs::canonicalize(local_request(), text));
    require_refused_with_nul(root, ombly::git::repository::canonicalize_workspace_path(root));
    require_refused_with_nul(root, ombly::git::repository::validate_workspace(local_request(), root));
    require_refused_with_nul(root, ombly::files::canonicalize_allowing_missing(local_request(), root));
    (void)ombly::git::repository::reject_verbatim_path(root);
    (void)ombly::git::repository::path_sort_key(root);
}

// A path inside the harness's workspace, the way file.write and the index place a path.
void containment_rules(std::string_view path) {
    const std::string& root = workspace().root();
    const auto resolved = ombly::files::resolve_in_workspace(local_request(), root, path);
    require_refused_with_nul(path, resolved);
    if (resolved) require(ombly::files::path_starts_with(*resolved, root));
    const std::string joined = ombly::files::join(root, path);
    (void)ombly::files::relative_path_string(joined, root);
    (void)ombly::files::is_inside_nested_worktree(local_request(), root, path);
}

void text_rules(std::string_view root, std::string_view path) {
    (void)ombly::files::relative_path_string(path, root);
    (void)ombly::files::path_starts_with(path, root);
    (void)ombly::files::same_path(path, root);
    (void)ombly::files::path_less(path, root);
    (void)ombly::files::parent_of(path);
    (void)ombly::files::file_name_of(path);
    (void)ombly::git::repository::same_path(path, root);
    (void)ombly::git::repository::path_inside(path, root);
}

}  // namespace

// The first byte says how many of the following bytes are the root; the rest is the path.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t split = bytes.empty() ? 0 : data[0] % (bytes.size() + 1);
    const std::string_view root = bytes.substr(0, split);
    const std::string_view path = bytes.substr(split);
    relative_rules(path);
    root_rules(root);
    containment_rules(path);
    text_rules(root, path);
    return 0;
}
