#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>

#include "platform/files/path_calls.h"
#include "platform/system/host_facts.h"

namespace ombly::platform::system {

std::string operating_system_name() { return "Linux"; }

std::string operating_system_version() {
    struct utsname name {};
    if (::uname(&name) != 0) return {};
    return name.release;
}

std::uint64_t resident_memory_bytes() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return resident * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

std::uint64_t free_volume_bytes(const std::string& path) {
    const auto info = files::volume_status_of(path);
    if (!info) return 0;
    return static_cast<std::uint64_t>(info->f_bfree) * info->f_frsize;
}

}  // namespace ombly::platform::system
