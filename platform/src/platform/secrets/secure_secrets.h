// The rules of the UI's secret commands over any secret store: key checks, size limits and
// the messages the page shows. The messages never carry a secret value.
#pragma once

#include <optional>
#include <string>

#include "base/result.h"
#include "platform/secrets/secret_store.h"

namespace ombly::platform::secrets {

constexpr std::size_t kMaxKeyBytes = 513;
constexpr std::size_t kMaxValueUtf16Units = 1280;

// Fails with "Secure storage key cannot be empty" or the initialisation failure.
Result<Ok, std::string> open_secure_storage_entry(const std::string& key);

Result<std::optional<SecretText>, std::string> get_secure_secret(SecretStore& store, const std::string& service,
                                                                 const std::string& key);
Result<Ok, std::string> store_secure_secret(SecretStore& store, const std::string& service, const std::string& key,
                                            const std::string& value);
Result<Ok, std::string> remove_secure_secret(SecretStore& store, const std::string& service, const std::string& key);

}  // namespace ombly::platform::secrets
