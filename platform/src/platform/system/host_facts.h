// Facts about the machine for diagnostic reports.
#pragma once

#include <cstdint>
#include <string>

namespace ombly::platform::system {

// The operating system's name as reports show it ("Linux").
std::string operating_system_name();
// The kernel's release text; empty when the system does not say.
std::string operating_system_version();
// Resident memory of this process in bytes; 0 when the system does not say.
std::uint64_t resident_memory_bytes();
// Free bytes of the volume that holds `path`; 0 when it cannot be asked.
std::uint64_t free_volume_bytes(const std::string& path);

}  // namespace ombly::platform::system
