// A core owned by the test that uses it, with a request context for calling the core's
// functions directly, the way a handler does. The context serves no dispatched request: it is
// not cancelled unless the test runs it under an operation, its Git policy is the default and
// its files are local. Each test constructs its own core, so no two tests share a table.
#pragma once

#include <optional>
#include <string>

#include "protocol/cancellation.h"
#include "remote/sessions.h"
#include "runtime/core.h"
#include "runtime/request_context.h"

namespace ombly::testing_support {

struct TestCore {
    Core core;
    RequestContext context{core};
};

// Registers an operation in the context's core and runs the context under it while it lives;
// the context's previous operation comes back when it ends.
class OperationScope {
public:
    OperationScope(RequestContext& context, std::optional<std::string> key,
                   std::optional<std::uint64_t> timeout_ms = std::nullopt)
        : context_(context),
          guard_(context.core.operations().register_operation(std::move(key), timeout_ms)),
          previous_(std::exchange(context.operation, guard_.context())) {}
    OperationScope(const OperationScope&) = delete;
    OperationScope& operator=(const OperationScope&) = delete;
    ~OperationScope() { context_.operation = std::move(previous_); }

private:
    RequestContext& context_;
    cancellation::OperationGuard guard_;
    cancellation::OperationContext previous_;
};

// A connected remote session that serves nothing: enough for the dispatcher's look-up.
class IdleRemoteSession : public remote::RemoteSession {
public:
    explicit IdleRemoteSession(std::string id) : id_(std::move(id)) {}
    const std::string& id() const override { return id_; }
    void close() override {}

private:
    std::string id_;
};

}  // namespace ombly::testing_support
