// Opening files and folders for the common purposes, in terms that name no system.
#pragma once

#include <string>

#include "platform/process/io_error.h"
#include "platform/process/unique_fd.h"

namespace ombly::platform::files {

// Opens `path` to read it. A FIFO or device opens without waiting for a writer (a later
// regular-file read refuses it), and a terminal never becomes the controlling one.
IoResult<UniqueFd> open_for_reading(const std::string& path);

// Holds the folder `path` open as the anchor of calls relative to it (it need not be readable).
IoResult<UniqueFd> open_folder(const std::string& path);

// Opens the folder that the anchor `directory` holds once more, readable, so that its listing
// can be read or its entries flushed.
IoResult<UniqueFd> reopen_folder(int directory);

// Forces the file's (or folder's) bytes and entries to the disk.
IoStatus flush(int fd);

}  // namespace ombly::platform::files
