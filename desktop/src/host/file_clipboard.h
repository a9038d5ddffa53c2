// The file clipboard: files and folders the user copied or cut, shared by every window,
// held as one immutable snapshot that a set replaces and a paste works on undisturbed.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "json/value.h"

namespace ombly::desktop {

struct ClipboardEntry {
    std::string path;
    bool is_dir = false;
};

enum class ClipboardOperation { Copy, Cut };

struct ClipboardState {
    std::vector<ClipboardEntry> entries;
    ClipboardOperation operation = ClipboardOperation::Copy;
    std::optional<std::uint32_t> source_sequence;
};

using ClipboardSnapshot = std::shared_ptr<const ClipboardState>;

class FileClipboard {
public:
    void set(ClipboardSnapshot state);
    ClipboardSnapshot get() const;
    void clear();
    // Empties the clipboard only when it still holds `snapshot` itself; `cleared` runs under
    // the lock so no set slips in between.
    template <typename Cleared>
    bool clear_if_still(const ClipboardSnapshot& snapshot, Cleared cleared) {
        std::lock_guard lock(mutex_);
        if (state_ != snapshot) return false;
        state_.reset();
        cleared();
        return true;
    }

private:
    mutable std::mutex mutex_;
    ClipboardSnapshot state_;
};

json::Value clipboard_state_json(const ClipboardState& state);

// The `entries` argument: objects with `path` and `is_dir`, or [path, is_dir] pairs; the
// failure is the decoder's message.
Result<std::vector<ClipboardEntry>, std::string> decode_clipboard_entries(const json::Value& value);
Result<ClipboardOperation, std::string> decode_clipboard_operation(const json::Value& value);

// Fails with "Clipboard source does not exist: <path>" for the first path that cannot be read.
Result<Ok, std::string> check_clipboard_sources(const std::vector<ClipboardEntry>& entries);

}  // namespace ombly::desktop
