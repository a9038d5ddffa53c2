#include "runtime/command_call.h"

namespace ombly {

CoreError payload_failure(CoreCommand command, const codec::DecodeError& error) {
    const PayloadPolicy& policy = payload_policy(command);
    CoreError failure = CoreError::make(CoreErrorCode::InvalidRequest, std::string(policy.message));
    if (policy.details) failure.details = error.description;
    return failure;
}

const std::string* payload_text(const CommandCall& call, std::string_view key) {
    const json::Value* member = call.payload.find(key);
    return member ? member->if_string() : nullptr;
}

CoreError not_available(CoreCommand command) {
    return CoreError::with_details(CoreErrorCode::NotSupported, "This command is not available in this build",
                                   std::string(name_of(command)));
}

}  // namespace ombly
