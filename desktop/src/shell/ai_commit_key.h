// The AI commit message feature's API key actions on one secure-storage entry: report whether
// a key is stored, store one, or forget it. The secret never leaves the entry.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "base/result.h"
#include "json/value.h"

namespace ombly::desktop {

// One entry of the secure store.
class SecretEntry {
public:
    virtual ~SecretEntry() = default;
    // The secret, or nothing when the store holds no entry; any other failure is an error.
    virtual Result<std::optional<std::string>, std::string> read() = 0;
    virtual Status<std::string> store(const std::string& secret) = 0;
    // Succeeds also when there was no entry.
    virtual Status<std::string> remove() = 0;
};

// true or false: whether a key is stored once the action is done; or one of the codes
// "AI_COMMIT_INVALID_OPTIONS", "AI_COMMIT_MISSING_KEY", "AI_COMMIT_KEY_FAILED".
std::variant<bool, std::string> run_ai_commit_key_action(SecretEntry& entry, const json::Value& options);

}  // namespace ombly::desktop
