// Native menus for pages: a page builds a menu, pops it up, and hears the chosen item as the
// event "menu-event" (the item's id) if it listens to it.
#pragma once

#include "platform/gui/application.h"

namespace ombly::desktop {

void register_menu_commands(gui::Application& app);

}  // namespace ombly::desktop
