// Path rules of Windows that Git for Windows cannot honour. They are pure functions here: on
// this platform trailing dots, device names and backslashes are ordinary characters of a file
// name, so the runner does not apply them; a Windows build applies them before every run.
#pragma once

#include <string_view>

namespace ombly::git {

inline constexpr std::string_view kVerbatimPathMessage =
    "Git does not support Windows paths requiring verbatim semantics (trailing dots/spaces, reserved names or device "
    "namespaces)";

// True for a path that only the verbatim form of Windows paths can name: a component ending in
// a dot or a space, a reserved device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9, also with an
// extension), or a device or verbatim namespace prefix (\\.\ or \\?\).
bool needs_windows_verbatim_semantics(std::string_view path);

// Absolute in the Windows sense: a drive letter, a colon and a separator; a UNC path of two
// backslashes, server and share; or a device or verbatim prefix.
bool is_windows_absolute_path(std::string_view path);

}  // namespace ombly::git
