#include "shell/managed_field.h"

#include <string>

namespace ombly::desktop {

void reject_unmanaged_field(const CommandCall& call, std::string_view field) {
    call.reject_message("state not managed for field `" + std::string(field) + "` on command `" +
                        std::string(call.definition.name) + "`");
}

}  // namespace ombly::desktop
