// A command's managed object, looked up the way the bridge looks up a command's state field:
// when it is missing the call is rejected with
// "state not managed for field `<field>` on command `<command>`".
#pragma once

#include <memory>
#include <string_view>

#include "shell/shell_context.h"

namespace ombly::desktop {

void reject_unmanaged_field(const CommandCall& call, std::string_view field);

// Nothing, once the call is rejected, when no object of type T is managed.
template <typename T>
std::shared_ptr<T> managed_field(const CommandCall& call, std::string_view field) {
    auto object = call.shell.state.get<T>();
    if (!object) reject_unmanaged_field(call, field);
    return object;
}

}  // namespace ombly::desktop
