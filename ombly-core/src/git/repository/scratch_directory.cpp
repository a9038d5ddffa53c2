#include "git/repository/scratch_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "diagnostics/core_events.h"
#include "platform/fs/path_calls.h"
#include "platform/process/unique_fd.h"

namespace ombly::git::repository {

std::string temporary_directory() {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::temp_directory_path(error);
    return error ? std::string("/tmp") : path.string();
}

platform::IoResult<ScratchDirectory> ScratchDirectory::create(diagnostics::core_events::EventBuffer& events,
                                                              std::string_view prefix) {
    const std::string stem = std::string(prefix) + "-" + std::to_string(::getpid()) + "-";
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto base = static_cast<unsigned __int128>(std::max<std::int64_t>(0, std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    for (unsigned __int128 attempt = 0;; ++attempt) {
        unsigned __int128 number = base + attempt;
        std::string digits;
        do {
            digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(number % 10)));
            number /= 10;
        } while (number != 0);
        std::string path = temporary_directory() + "/" + stem + digits;
        // mkdir fails when the name exists, so a directory is never shared with anyone else.
        auto made = platform::fs::make_directory(path, 0700);
        if (made) return ScratchDirectory(events, std::move(path));
        if (made.error().os_code != EEXIST) return fail(std::move(made).error());
    }
}

ScratchDirectory::~ScratchDirectory() {
    if (path_.empty()) return;
    std::error_code error;
    std::filesystem::remove_all(path_, error);
    if (error && error != std::errc::no_such_file_or_directory) {
        json::Object fields;
        fields.append_new("error_code", json::Value(platform::kind_name(platform::io_error_from_errno(error.value()).kind)));
        if (!events_->emit("app.workspace.scratch_cleanup_failed", std::move(fields), std::nullopt)) {
            events_->record_dropped();
        }
    }
}

platform::IoStatus write_file_atomically(const std::string& path, std::string_view bytes) {
    const std::string staging = path + ".tmp";
    auto opened = platform::fs::open_path(staging, O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (!opened) return fail(std::move(opened).error());
    platform::UniqueFd fd = std::move(opened).value();
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd.get(), bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            const platform::IoError failed = platform::last_io_error();
            (void)platform::fs::remove_file(staging);
            return fail(failed);
        }
        written += static_cast<std::size_t>(n);
    }
    fd.reset();
    if (auto renamed = platform::fs::rename_path(staging, path); !renamed) {
        (void)platform::fs::remove_file(staging);
        return renamed;
    }
    return Ok{};
}

}  // namespace ombly::git::repository
