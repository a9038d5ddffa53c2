// The file-system facility for pages: reads, writes and listings of local paths, each checked
// against the file-system scope of the call.
#pragma once

#include <memory>

#include "context/access_authority.h"
#include "platform/gui/application.h"

namespace ombly::desktop {

void register_file_system_commands(gui::Application& app, std::shared_ptr<const AccessAuthority> authority);

}  // namespace ombly::desktop
