#include "platform/files/atomic_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>

#include "platform/files/open_file.h"
#include "platform/process/system_text.h"
#include "platform/process/unique_fd.h"

namespace ombly::platform::files {

namespace {

std::string staging_name(std::string_view name) {
    static std::atomic<std::uint64_t> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    return "." + std::string(name.substr(0, 64)) + ".ombly-" + std::to_string(::getpid()) + "-" +
           std::to_string(counter.fetch_add(1)) + "-" + std::to_string(stamp & 0xFFFFFF) + ".tmp";
}

}  // namespace

Result<std::uint64_t, int> replace_file(int directory, std::string_view name, std::string_view bytes,
                                        ReplaceOptions options) {
    const std::string target(name);
    if (auto checked = check_system_text(target); !checked) return fail(error_number(checked.error()));
    struct stat existing {};
    const bool exists = ::fstatat(directory, target.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && S_ISDIR(existing.st_mode)) return fail(EISDIR);

    const std::string staged = staging_name(name);
    const int fd = ::openat(directory, staged.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                            static_cast<mode_t>(options.new_file_permissions & 07777));
    if (fd < 0) return fail(errno);
    UniqueFd file(fd);
    auto discard = [&](int error) {
        ::unlinkat(directory, staged.c_str(), 0);
        return error;
    };
    if (exists && S_ISREG(existing.st_mode) && ::fchmod(file.get(), existing.st_mode & 07777) != 0)
        return fail(discard(errno));
    if (auto written = write_all(file.get(), bytes); !written) return fail(discard(error_number(written.error())));
    if (options.durable && ::fsync(file.get()) != 0) return fail(discard(errno));
    file.reset();
    if (::renameat(directory, staged.c_str(), directory, target.c_str()) != 0) return fail(discard(errno));
    // An anchor held without read access (as from open_folder) cannot be flushed itself.
    if (options.durable)
        if (auto folder = reopen_folder(directory)) (void)flush(folder->get());
    return static_cast<std::uint64_t>(bytes.size());
}

IoStatus replace_file_by_path(const std::string& path, std::string_view bytes, ReplaceOptions options) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (auto checked = check_system_text(path); !checked) return fail(std::move(checked).error());
    if (name.empty() || name == "." || name == "..") return fail(io_error_from_errno(EISDIR));
    auto directory = open_folder(folder);
    if (!directory) return fail(std::move(directory).error());
    if (auto replaced = replace_file(directory->get(), name, bytes, options); !replaced)
        return fail(io_error_from_errno(replaced.error()));
    return Ok{};
}

}  // namespace ombly::platform::files
