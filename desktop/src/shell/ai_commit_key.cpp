#include "shell/ai_commit_key.h"

#include "base/text/trim.h"
#include "host/platform_command_table.h"

namespace ombly::desktop {

std::variant<bool, std::string> run_ai_commit_key_action(SecretEntry& entry, const json::Value& options) {
    const json::Value* action = options.is_object() ? options.find("action") : nullptr;
    const std::string* name = action ? action->if_string() : nullptr;
    if (name == nullptr) return std::string("AI_COMMIT_INVALID_OPTIONS");
    if (*name == "status") {
        auto secret = entry.read();
        if (!secret) return std::string("AI_COMMIT_KEY_FAILED");
        return secret->has_value();
    }
    if (*name == "save") {
        const json::Value* value = options.find("value");
        const std::string* text = value ? value->if_string() : nullptr;
        const std::string key = text ? std::string(ombly::text::trim_unicode_white_space(*text)) : std::string();
        if (key.empty()) return std::string("AI_COMMIT_MISSING_KEY");
        if (!entry.store(key)) return std::string("AI_COMMIT_KEY_FAILED");
        return true;
    }
    if (*name == "remove") {
        if (!entry.remove()) return std::string("AI_COMMIT_KEY_FAILED");
        return false;
    }
    return std::string("AI_COMMIT_INVALID_OPTIONS");
}

}  // namespace ombly::desktop
