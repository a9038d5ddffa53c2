// The access authority the framework consults on every plugin command call: the catalogue,
// the resolved tables and the scopes that apply to an admitted call.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "context/access_records.h"
#include "platform/gui/application.h"

namespace ombly::desktop {

struct AccessDecision {
    bool allowed = false;
    std::vector<const ScopeRecord*> command_scopes;  // of every matching grant with a scope id
    const ScopeRecord* global_scope = nullptr;       // of the command's namespace, if any
};

class AccessAuthority final : public gui::CommandGate {
public:
    AccessAuthority(ManifestTable manifests, AccessTables tables);

    AccessDecision check(const std::string& command_key, const gui::Caller& caller) const;
    bool allows(const std::string& command_key, const gui::Caller& caller) const override {
        return check(command_key, caller).allowed;
    }

    const ManifestTable& manifests() const { return manifests_; }
    const AccessTables& tables() const { return tables_; }
    // One cache per command scope, created empty; the scope objects the facilities derive.
    std::size_t scope_cache_count() const { return scope_caches_.size(); }

private:
    ManifestTable manifests_;
    AccessTables tables_;
    struct ScopeCache {
        std::mutex mutex;
    };
    std::map<ScopeId, std::unique_ptr<ScopeCache>> scope_caches_;
    ScopeCache global_cache_;
};

// Whether `value` is admitted by a scope: some allow entry under `key` matches and no deny
// entry does. `matcher` compares one pattern text with the value.
bool scope_admits(const AccessDecision& decision, std::string_view key, std::string_view value,
                  bool (*matcher)(std::string_view pattern, std::string_view value));

}  // namespace ombly::desktop
