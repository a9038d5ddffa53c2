// Pasting the file clipboard into a folder: collision-free names, trees copied or items
// moved, and a completed cut empties the clipboard.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/result.h"
#include "host/file_clipboard.h"

namespace ombly::desktop {

struct PastedEntry {
    std::string source_path;
    std::string destination_path;
    bool is_dir = false;
};

json::Value pasted_entries_json(const std::vector<PastedEntry>& entries);

// "report.txt" -> "report copy.txt", "report copy 2.txt", ...; the first name that
// does not exist in `target`.
std::string free_destination(const std::string& target, const std::string& name);

// The whole paste, one at a time per process; `cleared` announces the emptied clipboard
// after a completed cut.
Result<std::vector<PastedEntry>, std::string> paste_file_clipboard(FileClipboard& clipboard, const std::string& target,
                                                                   const std::function<void()>& cleared);

}  // namespace ombly::desktop
