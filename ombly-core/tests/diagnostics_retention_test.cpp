#include <gtest/gtest.h>

#include <string>

#include "diagnostics/retention.h"

namespace ombly::diagnostics {
namespace {

const std::string kOld = "2024-04-01T00-00-00_00000001";
const std::string kMid = "2024-04-20T00-00-00_00000002";
const std::string kCurrent = "2024-05-01T00-00-00_00000003";
const std::string kNow = "2024-05-01T00:00:00Z";

PlanLogRetentionRequest base() {
    PlanLogRetentionRequest request;
    request.now = kNow;
    request.current_session = kCurrent;
    return request;
}

std::vector<std::string> paths(const RetentionPlan& plan) {
    std::vector<std::string> out;
    for (const auto& deletion : plan.deletions) out.push_back(deletion.relative_path);
    return out;
}

TEST(PlanLogRetention, AgeLimitIsExclusiveAndSparesTheCurrentSession) {
    PlanLogRetentionRequest request = base();
    request.limits.max_age_ms = 30LL * 24 * 3600 * 1000;  // kOld is exactly 30 days old
    request.sessions = {{kOld, {}}, {kCurrent, {}}};
    EXPECT_TRUE(plan_log_retention(request)->deletions.empty());
    request.limits.max_age_ms -= 1;
    EXPECT_EQ(paths(*plan_log_retention(request)), std::vector<std::string>{"sessions/" + kOld});
    request.limits.max_age_ms = 0;
    request.current_session = kOld;
    EXPECT_TRUE(plan_log_retention(request)->deletions.empty());  // a session of this very instant is not expired
}

TEST(PlanLogRetention, BudgetsTakeTheOldestFirst) {
    PlanLogRetentionRequest request = base();
    request.limits.total_bytes = 170;
    request.limits.perf_bytes = 10;
    request.sessions = {
        {kCurrent, {{"app.log", 100, kNow}, {"perf.log", 50, kNow}}},
        {kOld, {{"app.log", 100, kNow}}},
        {kMid, {{"perf~1.log", 5, "2024-04-20T00:00:01Z"}, {"perf.log", 5, "2024-04-20T00:00:02Z"}}},
    };
    request.legacy_files = {{"run/ombly.log", 10, kNow}};
    const RetentionPlan plan = *plan_log_retention(request);
    EXPECT_EQ(paths(plan), (std::vector<std::string>{"sessions/" + kOld, "sessions/" + kMid + "/perf.log",
                                                     "sessions/" + kMid + "/perf~1.log"}));
    EXPECT_EQ(plan.deletions[0].reason, RetentionReason::TotalBudget);
    EXPECT_EQ(plan.deletions[1].reason, RetentionReason::PerfBudget);
}

TEST(PlanLogRetention, PluginBudgetWarnsAndCleansUpAtStartOnly) {
    PlanLogRetentionRequest request = base();
    const std::uint64_t half = 9223372036854775808ull;
    request.current_session = kMid;  // over every budget, yet never deleted
    request.startup_cleanup = true;
    request.sessions = {{kMid,
                         {{"plugins/acme/files/b", half, kNow},
                          {"plugins/acme/files/a", half, kNow},
                          {"plugins/acme/files/c", half, kNow},
                          {"plugins/acme/other", 5, kNow}}}};
    RetentionPlan plan = *plan_log_retention(request);
    ASSERT_EQ(plan.warnings.size(), 1u);
    EXPECT_EQ(plan.warnings[0].size_bytes, UINT64_MAX);
    EXPECT_EQ(plan.warnings[0].relative_path, "sessions/" + kMid + "/plugins/acme/files/");
    EXPECT_TRUE(plan.deletions.empty());

    request = base();
    request.limits.plugin_files_bytes = 10;
    request.sessions = {{kMid,
                         {{"plugins/acme/files/b", 6, kNow},
                          {"plugins/acme/files/a", 6, kNow},
                          {"plugins/acme/files/c", 6, kNow}}}};
    plan = *plan_log_retention(request);
    EXPECT_EQ(plan.warnings.size(), 1u);
    EXPECT_TRUE(plan.deletions.empty());
    request.startup_cleanup = true;
    plan = *plan_log_retention(request);
    EXPECT_EQ(paths(plan), (std::vector<std::string>{"sessions/" + kMid + "/plugins/acme/files/a",
                                                     "sessions/" + kMid + "/plugins/acme/files/b"}));
}

TEST(PlanLogRetention, InventoryErrors) {
    const auto code = [](PlanLogRetentionRequest request) {
        auto plan = plan_log_retention(request);
        return plan ? 0 : plan.error().code;
    };
    PlanLogRetentionRequest request = base();
    request.now = "yesterday";
    EXPECT_EQ(code(request), -32035);
    request = base();
    request.limits.max_age_ms = -1;
    EXPECT_EQ(code(request), -32049);
    request = base();
    request.current_session = "2024-05-01T00-00-00-00000003";
    EXPECT_EQ(code(request), -32036);
    for (std::string_view bad : {"/a", "a/", "a//b", "./a", "a/../b", "a:b", "a\\b", "a\tb"}) {
        request = base();
        request.sessions = {{kMid, {{std::string(bad), 1, kNow}}}};
        EXPECT_EQ(code(request), -32049) << bad;
    }
    request = base();
    request.sessions = {{kMid, {{"plugins/Acme/files/x", 1, kNow}}}};
    EXPECT_EQ(code(request), -32033);
    request.sessions = {{kMid, {}}, {kMid, {}}};
    EXPECT_EQ(code(request), -32049);
    for (std::string_view bad : {"run/other.log", "run/ombly.txt", "run/x/ombly.log", "misc/ombly.log"}) {
        request = base();
        request.legacy_files = {{std::string(bad), 1, kNow}};
        EXPECT_EQ(code(request), -32049) << bad;
    }
}

}  // namespace
}  // namespace ombly::diagnostics
