// Tokens of agent management: hooks, the hooks and skills requests, MCP transports and the
// token-limit field of a model provider. Hook events are kebab-case, limit fields snake_case.
#pragma once

#include <cstdint>

#include "codec/enum_tokens.h"

namespace ombly {

enum class HookEvent : std::uint8_t { TurnEnd, AfterTool, BeforeTool, Prompt, SessionStart };
enum class HookMatcher : std::uint8_t { All, Shell, Edit };
enum class McpTransport : std::uint8_t { Stdio, Http, Sse };
enum class TokenLimitField : std::uint8_t { MaxCompletionTokens, MaxTokens };

namespace hooks {
// The operation of a hooks request, its tag under `action`.
enum class Action : std::uint8_t { Read, Save, Remove, Sync };
}  // namespace hooks

namespace skills {
enum class Action : std::uint8_t { List, Directories, Read, Create, Import, SetEnabled };
}  // namespace skills

}  // namespace ombly

OMBLY_ENUM_TOKENS(ombly::HookEvent, "turn-end", "after-tool", "before-tool", "prompt", "session-start");
OMBLY_ENUM_TOKENS(ombly::HookMatcher, "all", "shell", "edit");
OMBLY_ENUM_TOKENS(ombly::McpTransport, "stdio", "http", "sse");
OMBLY_ENUM_TOKENS(ombly::TokenLimitField, "max_completion_tokens", "max_tokens");
OMBLY_ENUM_TOKENS(ombly::hooks::Action, "read", "save", "remove", "sync");
OMBLY_ENUM_TOKENS(ombly::skills::Action, "list", "directories", "read", "create", "import", "setEnabled");
