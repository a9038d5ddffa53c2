#include "shell/blocking_job_answer.h"

#include <optional>
#include <utility>

namespace ombly::desktop {

void answer_value_from_blocking_job(const CommandCall& call,
                                    const std::function<Result<json::Value, std::string>()>& job) {
    std::optional<Result<json::Value, std::string>> outcome;
    if (!call.run_blocking([&] { outcome.emplace(job()); })) return;
    if (!outcome) return call.reject_message("Host task failed: the task ended without a result");
    if (!*outcome) return call.reject_message(outcome->error());
    call.resolve(**outcome);
}

void answer_null_from_blocking_job(const CommandCall& call, const std::function<Status<std::string>()>& job) {
    answer_value_from_blocking_job(call, [&job]() -> Result<json::Value, std::string> {
        Status<std::string> status = job();
        if (!status) return fail(std::move(status).error());
        return json::Value();
    });
}

}  // namespace ombly::desktop
