// The framework's facility commands ("plugin:<facility>|<command>") that pages reach through
// the access authority: events, window, dialog, app, clipboard, opener, process, window state.
#pragma once

#include <memory>

#include "context/access_authority.h"
#include "context/generated_context.h"
#include "platform/gui/application.h"

namespace ombly::desktop {

// `arguments` are this process's command-line arguments (for the deep links it was given).
void register_facility_commands(gui::Application& app, std::shared_ptr<const AccessAuthority> authority,
                                const ApplicationContext& context, const std::vector<std::string>& arguments);

// Whether a page asked the program to restart; the program starts itself again after its
// event loop has ended and it has let go of the single-instance socket.
bool restart_requested();

}  // namespace ombly::desktop
