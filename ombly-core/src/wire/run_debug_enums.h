// Tokens of run configurations, runtime launches and the debug requests. `RunExecutionKind`
// is the build model's `ExecutionKind` plus "group"; the two are read separately.
#pragma once

#include <cstdint>

#include "codec/enum_tokens.h"

namespace ombly {

enum class RunExecutionKind : std::uint8_t { Application, Service, Task, Group };
enum class RunConfigurationCategory : std::uint8_t { Project, Infrastructure };
enum class RunConfigurationConfidence : std::uint8_t { Heuristic, Declared, Native };
enum class RuntimeLaunchKind : std::uint8_t { RunSelectedRuntime };
enum class TestFramework : std::uint8_t { Junit, Testng };
enum class DebugRequestKind : std::uint8_t { Launch, Attach };
enum class ServerTransport : std::uint8_t { Stdio, TcpAnnounced, TcpPort, TcpLanguageServer };
enum class CancelReason : std::uint8_t { Cancelled, TimedOut };
enum class ExecutionCommand : std::uint8_t { Continue, Pause, Next, StepIn, StepOut, StepBack, Goto, Restart, Terminate };
enum class SteppingGranularity : std::uint8_t { Statement, Line, Instruction };

}  // namespace ombly

OMBLY_ENUM_TOKENS(ombly::RunExecutionKind, "application", "service", "task", "group");
OMBLY_ENUM_TOKENS(ombly::RunConfigurationCategory, "project", "infrastructure");
OMBLY_ENUM_TOKENS(ombly::RunConfigurationConfidence, "heuristic", "declared", "native");
OMBLY_ENUM_TOKENS(ombly::RuntimeLaunchKind, "runSelectedRuntime");
OMBLY_ENUM_TOKENS(ombly::TestFramework, "junit", "testng");
OMBLY_ENUM_TOKENS(ombly::DebugRequestKind, "launch", "attach");
OMBLY_ENUM_TOKENS(ombly::ServerTransport, "stdio", "tcpAnnounced", "tcpPort", "tcpLanguageServer");
OMBLY_ENUM_TOKENS(ombly::CancelReason, "cancelled", "timedOut");
OMBLY_ENUM_TOKENS(ombly::ExecutionCommand, "continue", "pause", "next", "stepIn", "stepOut", "stepBack", "goto",
                  "restart", "terminate");
OMBLY_ENUM_TOKENS(ombly::SteppingGranularity, "statement", "line", "instruction");
