#include "platform/files/path_calls.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "platform/process/system_text.h"

namespace ombly::platform::files {
namespace {

// Runs `call` with the checked C string of `path`.
template <typename T, typename Call>
IoResult<T> on_path(const std::string& path, Call&& call) {
    auto text = system_text(path);
    if (!text) return fail(std::move(text).error());
    return call(*text);
}

template <typename T, typename Call>
IoResult<T> on_paths(const std::string& first, const std::string& second, Call&& call) {
    auto one = system_text(first);
    if (!one) return fail(std::move(one).error());
    return on_path<T>(second, [&](const char* two) { return call(*one, two); });
}

IoStatus outcome(int result) {
    if (result != 0) return fail(last_io_error());
    return Ok{};
}

IoResult<UniqueFd> opened(int fd) {
    if (fd < 0) return fail(last_io_error());
    return UniqueFd(fd);
}

IoResult<struct stat> stat_outcome(int result, const struct stat& info) {
    if (result != 0) return fail(last_io_error());
    return info;
}

}  // namespace

IoResult<UniqueFd> open_path(const std::string& path, int flags, mode_t mode) {
    return on_path<UniqueFd>(path, [&](const char* p) { return opened(::open(p, flags | O_CLOEXEC, mode)); });
}

IoResult<UniqueFd> open_at(int directory, const std::string& name, int flags, mode_t mode) {
    return on_path<UniqueFd>(name,
                             [&](const char* p) { return opened(::openat(directory, p, flags | O_CLOEXEC, mode)); });
}

IoResult<struct stat> status_of(const std::string& path) {
    struct stat info {};
    return on_path<struct stat>(path, [&](const char* p) { return stat_outcome(::stat(p, &info), info); });
}

IoResult<struct stat> link_status_of(const std::string& path) {
    struct stat info {};
    return on_path<struct stat>(path, [&](const char* p) { return stat_outcome(::lstat(p, &info), info); });
}

IoResult<struct stat> status_at(int directory, const std::string& name, int flags) {
    struct stat info {};
    return on_path<struct stat>(name,
                                [&](const char* p) { return stat_outcome(::fstatat(directory, p, &info, flags), info); });
}

IoResult<std::string> real_path(const std::string& path) {
    return on_path<std::string>(path, [](const char* p) -> IoResult<std::string> {
        std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(p, nullptr), &std::free);
        if (!resolved) return fail(last_io_error());
        return std::string(resolved.get());
    });
}

IoResult<std::string> read_link(const std::string& path) {
    return on_path<std::string>(path, [](const char* p) -> IoResult<std::string> {
        std::string target(256, '\0');
        // A link's text is bounded by the system's path limit, so the buffer stops growing.
        while (true) {
            const ssize_t length = ::readlink(p, target.data(), target.size());
            if (length < 0) return fail(last_io_error());
            if (static_cast<std::size_t>(length) < target.size()) {
                target.resize(static_cast<std::size_t>(length));
                return target;
            }
            target.resize(target.size() * 2);
        }
    });
}

IoStatus make_directory(const std::string& path, mode_t mode) {
    return on_path<Ok>(path, [&](const char* p) { return outcome(::mkdir(p, mode)); });
}

IoStatus make_directory_at(int directory, const std::string& name, mode_t mode) {
    return on_path<Ok>(name, [&](const char* p) { return outcome(::mkdirat(directory, p, mode)); });
}

IoStatus rename_path(const std::string& from, const std::string& to) {
    return on_paths<Ok>(from, to, [](const char* f, const char* t) { return outcome(::rename(f, t)); });
}

IoStatus rename_at(int from_directory, const std::string& from, int to_directory, const std::string& to,
                   unsigned flags) {
    return on_paths<Ok>(from, to, [&](const char* f, const char* t) {
        return outcome(::renameat2(from_directory, f, to_directory, t, flags));
    });
}

IoStatus link_at(int from_directory, const std::string& from, int to_directory, const std::string& to, int flags) {
    return on_paths<Ok>(from, to, [&](const char* f, const char* t) {
        return outcome(::linkat(from_directory, f, to_directory, t, flags));
    });
}

IoStatus remove_file(const std::string& path) {
    return on_path<Ok>(path, [](const char* p) { return outcome(::unlink(p)); });
}

IoStatus remove_at(int directory, const std::string& name, int flags) {
    return on_path<Ok>(name, [&](const char* p) { return outcome(::unlinkat(directory, p, flags)); });
}

IoStatus remove_directory(const std::string& path) {
    return on_path<Ok>(path, [](const char* p) { return outcome(::rmdir(p)); });
}

IoStatus check_access(const std::string& path, int mode) {
    return on_path<Ok>(path, [&](const char* p) { return outcome(::access(p, mode)); });
}

IoStatus check_access_at(int directory, const std::string& name, int mode, int flags) {
    return on_path<Ok>(name, [&](const char* p) { return outcome(::faccessat(directory, p, mode, flags)); });
}

IoStatus change_mode(const std::string& path, mode_t mode) {
    return on_path<Ok>(path, [&](const char* p) { return outcome(::chmod(p, mode)); });
}

IoResult<struct statvfs> volume_status_of(const std::string& path) {
    return on_path<struct statvfs>(path, [](const char* p) -> IoResult<struct statvfs> {
        struct statvfs info {};
        if (::statvfs(p, &info) != 0) return fail(last_io_error());
        return info;
    });
}

}  // namespace ombly::platform::files
