// Deep links: the desktop entry that makes the desktop hand "<scheme>:" links to this program,
// and the links a start was given.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "base/result.h"

namespace ombly::gui {

// The text of a desktop entry that opens `executable` for links of `schemes`.
std::string deep_link_desktop_entry(const std::string& name, const std::filesystem::path& executable,
                                    const std::vector<std::string>& schemes);

// Writes "<applications>/<id>.desktop"; nothing to do without schemes.
Status<std::string> register_deep_links(const std::filesystem::path& applications, const std::string& id,
                                        const std::string& name, const std::filesystem::path& executable,
                                        const std::vector<std::string>& schemes);

// The arguments that are links of one of `schemes`, in order.
std::vector<std::string> deep_links_in(const std::vector<std::string>& arguments,
                                       const std::vector<std::string>& schemes);

}  // namespace ombly::gui
