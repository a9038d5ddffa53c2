#include "platform/files/directory_stream.h"

#include <dirent.h>

#include <cerrno>
#include <string_view>

#include "platform/process/system_text.h"

namespace ombly::platform::files {
namespace {

DIR* stream_of(void* handle) { return static_cast<DIR*>(handle); }

EntryType type_of(unsigned char type) {
    switch (type) {
        case DT_REG: return EntryType::File;
        case DT_DIR: return EntryType::Directory;
        case DT_LNK: return EntryType::Symlink;
        case DT_UNKNOWN: return EntryType::Unknown;
        default: return EntryType::Other;
    }
}

}  // namespace

IoResult<DirectoryStream> DirectoryStream::open(const std::string& path) {
    auto text = system_text(path);
    if (!text) return fail(std::move(text).error());
    DIR* handle = ::opendir(*text);
    if (!handle) return fail(last_io_error());
    return DirectoryStream(handle);
}

DirectoryStream::~DirectoryStream() {
    if (handle_) ::closedir(stream_of(handle_));
}

IoResult<std::optional<DirectoryEntry>> DirectoryStream::next() {
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(stream_of(handle_));
        if (!entry) {
            if (errno != 0) return fail(last_io_error());
            return std::optional<DirectoryEntry>();
        }
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..") continue;
        return std::optional<DirectoryEntry>(DirectoryEntry{std::string(name), type_of(entry->d_type)});
    }
}

int DirectoryStream::fd() const { return ::dirfd(stream_of(handle_)); }

}  // namespace ombly::platform::files
