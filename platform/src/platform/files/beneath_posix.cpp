#include "platform/files/beneath.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/open_file.h"
#include "platform/files/path_calls.h"
#include "platform/process/system_text.h"

namespace ombly::platform::files {

Result<UniqueFd, int> open_directory(const std::string& path) {
    auto fd = open_folder(path);
    if (!fd) return fail(error_number(fd.error()));
    return std::move(fd).value();
}

namespace {

Result<UniqueFd, int> open_resolved(int anchor, const std::string& path, int flags, mode_t mode,
                                    std::uint64_t resolve) {
    auto text = system_text(path);
    if (!text) return fail(error_number(text.error()));
    open_how how{};
    how.flags = static_cast<std::uint64_t>(flags | O_CLOEXEC);
    how.mode = (flags & (O_CREAT | O_TMPFILE)) ? mode : 0;
    how.resolve = resolve;
    long fd = 0;
    do {
        fd = ::syscall(SYS_openat2, anchor, *text, &how, sizeof how);
    } while (fd < 0 && (errno == EAGAIN || errno == EINTR));
    if (fd < 0) return fail(errno);
    return UniqueFd(static_cast<int>(fd));
}

}  // namespace

Result<UniqueFd, int> open_beneath(int anchor, std::string_view relative, int flags, mode_t mode) {
    const std::string path = relative.empty() ? std::string(".") : std::string(relative);
    return open_resolved(anchor, path, flags, mode, RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS);
}

Result<UniqueFd, int> open_for_reading_beneath(int anchor, std::string_view relative) {
    return open_beneath(anchor, relative, O_RDONLY | O_NONBLOCK | O_NOCTTY);
}

Result<UniqueFd, int> open_folder_beneath(int anchor, std::string_view relative) {
    return open_beneath(anchor, relative, O_PATH | O_DIRECTORY);
}

Result<UniqueFd, int> open_without_links(const std::string& path, int flags) {
    return open_resolved(AT_FDCWD, path, flags, 0, RESOLVE_NO_SYMLINKS);
}

Result<FileStatus, int> status_without_links(const std::string& path) {
    auto opened = open_without_links(path, O_PATH | O_NOFOLLOW);
    if (!opened) return fail(opened.error());
    auto status = descriptor_status(opened->get());
    if (!status) return fail(error_number(status.error()));
    return std::move(status).value();
}

Status<int> make_directories_beneath(int anchor, std::string_view relative) {
    std::size_t start = 0;
    UniqueFd parent;
    while (start < relative.size()) {
        std::size_t slash = relative.find('/', start);
        if (slash == std::string_view::npos) slash = relative.size();
        const std::string_view prefix = relative.substr(0, slash);
        const std::string name(relative.substr(start, slash - start));
        start = slash + 1;
        if (name.empty() || name == ".") continue;
        auto opened = open_folder_beneath(anchor, prefix);
        if (!opened && opened.error() == ENOENT) {
            const int base = parent.valid() ? parent.get() : anchor;
            if (auto made = make_directory_at(base, name, 0777); !made && made.error().os_code != EEXIST)
                return fail(error_number(made.error()));
            opened = open_folder_beneath(anchor, prefix);
        }
        if (!opened) return fail(opened.error());
        parent = std::move(opened).value();
    }
    return Ok{};
}

Result<std::string, int> read_regular(int fd, std::uint64_t limit) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return fail(errno);
    if (S_ISDIR(info.st_mode)) return fail(EISDIR);
    if (!S_ISREG(info.st_mode)) return fail(EINVAL);
    const std::uint64_t cap = limit + 1;
    std::string out;
    // One byte past the size, so that the end of the file is seen without growing the buffer
    // (and copying it all) in the common case of a file that did not change while read.
    out.resize(static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(info.st_size) + 1, cap)));
    std::size_t used = 0;
    for (;;) {
        if (used == out.size()) {
            if (out.size() >= cap) break;
            out.resize(static_cast<std::size_t>(std::min<std::uint64_t>(cap, out.size() + 65536)));
        }
        const ssize_t n = ::read(fd, out.data() + used, out.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    out.resize(used);
    return out;
}

}  // namespace ombly::platform::files
