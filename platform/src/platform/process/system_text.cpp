#include "platform/process/system_text.h"

namespace ombly::platform {
namespace {

std::string_view subject(SystemTextRole role) {
    switch (role) {
        case SystemTextRole::Path: return "Path";
        case SystemTextRole::Argument: return "Process argument";
        case SystemTextRole::Environment: return "Environment entry";
    }
    return "Path";
}

constexpr std::string_view kRefusalEnd = " contains a NUL byte";

}  // namespace

IoStatus check_system_text(std::string_view text, SystemTextRole role) {
    if (text.find('\0') == std::string_view::npos) return Ok{};
    return fail(io_error(IoErrorKind::InvalidInput, std::string(subject(role)) + std::string(kRefusalEnd)));
}

IoResult<const char*> system_text(const std::string& text, SystemTextRole role) {
    if (auto checked = check_system_text(text, role); !checked) return fail(std::move(checked).error());
    return text.c_str();
}

bool is_nul_refusal(const IoError& error) {
    return error.kind == IoErrorKind::InvalidInput && error.os_code == 0 && error.message.ends_with(kRefusalEnd);
}

}  // namespace ombly::platform
