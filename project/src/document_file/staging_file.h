// A staging file beside a document: created with O_EXCL inside the document's directory,
// removed by its owner on every way out (after a swap the name holds nothing or the old file).
#pragma once

#include <string>

#include "document_file/document_io_error.h"
#include "platform/files/beneath.h"

namespace ombly::project {

class StagingFile {
public:
    // At most 16 names are tried; collisions give "Could not stage document".
    static DocumentResult<StagingFile> create(int directory);

    StagingFile(StagingFile&& other) noexcept;
    StagingFile& operator=(StagingFile&&) = delete;
    StagingFile(const StagingFile&) = delete;
    ~StagingFile();

    const std::string& name() const { return name_; }
    int fd() const { return fd_.get(); }
    void close() { fd_.reset(); }
    // Leaves whatever the name now holds in place: the name may hold another program's file.
    void keep() { name_.clear(); }

private:
    StagingFile(int directory, std::string name, platform::files::UniqueFd fd)
        : directory_(directory), name_(std::move(name)), fd_(std::move(fd)) {}

    int directory_ = -1;
    std::string name_;
    platform::files::UniqueFd fd_;
};

}  // namespace ombly::project
