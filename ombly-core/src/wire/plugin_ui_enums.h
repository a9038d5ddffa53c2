// Tokens of the user-interface parts of plugin manifests (native UI pages, tool windows,
// commands, icons), of vendor signature requirements and of project-generator declarations.
#pragma once

#include <cstdint>

#include "codec/enum_tokens.h"

namespace ombly {

enum class NativeUIKind : std::uint8_t { Tree, List, Form };
enum class ControlKind : std::uint8_t { Input, Search, Editor, Select, Segmented, Checkbox, Stepper };
enum class ButtonWidth : std::uint8_t { Content, Fill };
enum class ActionKind : std::uint8_t { Refresh, Invoke };
enum class ToolWindowPlacement : std::uint8_t { Left, Bottom, Right };
enum class CommandPlacement : std::uint8_t { CommandPalette, Toolbar, Menu };
enum class IconMode : std::uint8_t { Template, Original };
enum class SignatureRequirement : std::uint8_t { SameTeamAsHost, PublisherPackage, None };
enum class GeneratorSection : std::uint8_t { Project, Generator };
enum class FieldPresentation : std::uint8_t { Segmented, Menu };

}  // namespace ombly

OMBLY_ENUM_TOKENS(ombly::NativeUIKind, "tree", "list", "form");
OMBLY_ENUM_TOKENS(ombly::ControlKind, "input", "search", "editor", "select", "segmented", "checkbox", "stepper");
OMBLY_ENUM_TOKENS(ombly::ButtonWidth, "content", "fill");
OMBLY_ENUM_TOKENS(ombly::ActionKind, "refresh", "invoke");
OMBLY_ENUM_TOKENS(ombly::ToolWindowPlacement, "left", "bottom", "right");
OMBLY_ENUM_TOKENS(ombly::CommandPlacement, "commandPalette", "toolbar", "menu");
OMBLY_ENUM_TOKENS(ombly::IconMode, "template", "original");
OMBLY_ENUM_TOKENS(ombly::SignatureRequirement, "sameTeamAsHost", "publisherPackage", "none");
OMBLY_ENUM_TOKENS(ombly::GeneratorSection, "project", "generator");
OMBLY_ENUM_TOKENS(ombly::FieldPresentation, "segmented", "menu");
