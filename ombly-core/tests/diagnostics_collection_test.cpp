#include <gtest/gtest.h>

#include <string>

#include "core_fixture.h"
#include "diagnostics/collection.h"
#include "runtime/core_entry.h"

namespace ombly::diagnostics {
namespace {

const std::string kA = "2024-05-01T10-00-00_0000000a";  // newest
const std::string kB = "2024-04-30T10-00-00_0000000b";
const std::string kC = "2024-04-29T10-00-00_0000000c";
const std::string kWhen = "2024-05-01T12:00:00Z";

CollectionFile file(const std::string& session, const std::string& name, std::uint64_t size,
                    std::string modified = kWhen) {
    return {"sessions/" + session + "/" + name, size, std::move(modified)};
}

PlanLogCollectionRequest request_of(std::vector<CollectionFile> files, std::string selector = "all") {
    PlanLogCollectionRequest request;
    request.files = std::move(files);
    request.current_session = kA;
    request.session = std::move(selector);
    return request;
}

std::int32_t code_of(PlanLogCollectionRequest request) {
    auto plan = plan_log_collection(std::move(request));
    return plan ? 0 : plan.error().code;
}

TEST(PlanLogCollection, SelectionErrors) {
    EXPECT_EQ(code_of(request_of({}, "Current")), -32058);
    PlanLogCollectionRequest request = request_of({});
    request.category = "vcs";
    EXPECT_EQ(code_of(request), -32058);
    request = request_of({});
    request.recent_sessions = 11;
    EXPECT_EQ(code_of(request), -32058);
    EXPECT_EQ(code_of(request_of({{"x.log", 1, kWhen}, {"x.log", 1, kWhen}})), -32058);
    EXPECT_EQ(code_of(request_of({{"x.log", 1, "bad"}})), 0);  // not a session file: left out unchecked
    EXPECT_EQ(code_of(request_of({file(kA, "app.log", 1, "bad")})), -32035);
    EXPECT_EQ(code_of(request_of(std::vector<CollectionFile>(10001))), -32058);
}

TEST(PlanLogCollection, OrderWindowsAndBudget) {
    std::vector<CollectionFile> files = {file(kB, "app~1.log", 10), file(kB, "lsp/java.log", 10, "2024-04-30T11:00:00Z"),
                                         file(kB, "app.log", 10), file(kA, "app.log", 5000000),
                                         file(kB, "plugins/p/files/x.log", 10)};
    auto plan = plan_log_collection(request_of(files));
    ASSERT_TRUE(plan.ok());
    ASSERT_EQ(plan->reads.size(), 4u);
    EXPECT_EQ(plan->reads[0].relative_path, "sessions/" + kA + "/app.log");
    EXPECT_EQ(plan->reads[0].offset, 2902848u);
    EXPECT_EQ(plan->reads[0].max_bytes, 2097152u);
    EXPECT_EQ(plan->reads[1].relative_path, "sessions/" + kB + "/app.log");
    EXPECT_EQ(plan->reads[2].relative_path, "sessions/" + kB + "/lsp/java.log");
    EXPECT_EQ(plan->reads[3].relative_path, "sessions/" + kB + "/app~1.log");
    EXPECT_TRUE(plan->truncated);
    EXPECT_EQ(plan->sessions, (std::vector<std::string>{kA, kB}));

    std::vector<CollectionFile> six;
    for (int i = 0; i < 7; ++i) six.push_back(file(i < 6 ? kA : kC, "app~" + std::to_string(i + 1) + ".log", 2000000));
    plan = plan_log_collection(request_of(six));
    ASSERT_EQ(plan->reads.size(), 6u);
    EXPECT_EQ(plan->reads[5].max_bytes, 485760u);
    EXPECT_EQ(plan->reads[5].offset, 1514240u);
    EXPECT_EQ(plan->estimated_bytes, 10485760u);
    EXPECT_EQ(plan->sessions, (std::vector<std::string>{kA, kC}));
}

TEST(PlanLogCollection, SessionSelectors) {
    std::vector<CollectionFile> files = {file(kA, "app.log", 1), file(kB, "app.log", 1), file(kC, "app.log", 1)};
    auto previous = plan_log_collection(request_of(files, "previous"));
    EXPECT_EQ(previous->sessions, std::vector<std::string>{kB});
    PlanLogCollectionRequest request = request_of(files, "previous");
    request.recent_sessions = 1;
    EXPECT_TRUE(plan_log_collection(request)->reads.empty());
    request = request_of(files, "current");
    request.current_session.clear();
    EXPECT_TRUE(plan_log_collection(request)->reads.empty());
    request = request_of(files, "all");
    request.recent_sessions = 2;
    request.since = "2024-04-30T10:00:00Z";
    EXPECT_EQ(plan_log_collection(request)->sessions, (std::vector<std::string>{kA, kB}));
    request.category = "language";
    EXPECT_TRUE(plan_log_collection(request)->reads.empty());
}

TEST(BuildManifest, SortsFilesAndStampsTheLabel) {
    testing_support::TestCore test;
    const std::string answer = test.core.handle(
        R"({"command":"diagnostics.buildManifest","payload":{"environment":{"appVersion":"1","osName":"Debian","osVersion":"12","cpuCoreCount":4294967295,"memoryRssBytes":1,"diskFreeBytes":2,"extra":1},"files":[{"relativePath":"b","sizeBytes":1,"description":"x"},{"relativePath":"a","sizeBytes":2,"description":"y"},{"relativePath":"A","sizeBytes":3,"description":"z"}],"generatedAtEpochMilliseconds":-5}})");
    EXPECT_EQ(answer,
              R"({"id":null,"ok":true,"data":{"redaction":"core-v2","schemaVersion":1,"generatedAtEpochMilliseconds":-5,)"
              R"("environment":{"appVersion":"1","osName":"Debian","osVersion":"12","cpuCoreCount":4294967295,"memoryRssBytes":1,"diskFreeBytes":2},)"
              R"("files":[{"relativePath":"A","sizeBytes":3,"description":"z"},{"relativePath":"a","sizeBytes":2,"description":"y"},{"relativePath":"b","sizeBytes":1,"description":"x"}]}})");
    EXPECT_EQ(
        test.core.handle(
            R"({"command":"diagnostics.buildManifest","payload":{"files":[],"generatedAtEpochMilliseconds":1}})"),
        R"({"id":null,"ok":false,"error":{"code":"invalid_request","message":"Invalid diagnostics manifest request","details":"missing field `environment`"}})");
}

}  // namespace
}  // namespace ombly::diagnostics
