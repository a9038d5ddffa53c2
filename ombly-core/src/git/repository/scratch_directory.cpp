#include "git/repository/scratch_directory.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "diagnostics/core_events.h"
#include "platform/files/atomic_replace.h"
#include "platform/files/path_calls.h"
#include "platform/process/input_file.h"
#include "platform/system/this_process.h"

namespace ombly::git::repository {

platform::IoResult<ScratchDirectory> ScratchDirectory::create(diagnostics::core_events::EventBuffer& events,
                                                              std::string_view prefix) {
    const std::string stem = std::string(prefix) + "-" + std::to_string(platform::system::current_process_id()) + "-";
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto base = static_cast<unsigned __int128>(std::max<std::int64_t>(0, std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    for (unsigned __int128 attempt = 0;; ++attempt) {
        unsigned __int128 number = base + attempt;
        std::string digits;
        do {
            digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(number % 10)));
            number /= 10;
        } while (number != 0);
        std::string path = platform::temporary_directory() + "/" + stem + digits;
        // mkdir fails when the name exists, so a directory is never shared with anyone else.
        auto made = platform::files::make_directory(path, 0700);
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

platform::IoStatus write_scratch_file(const std::string& path, std::string_view bytes) {
    return platform::files::replace_file_by_path(path, bytes, {.new_file_permissions = 0600, .durable = false});
}

}  // namespace ombly::git::repository
