#include <gtest/gtest.h>

#include "core_fixture.h"
#include "json/writer.h"
#include "workspace_fixture.h"

namespace ombly {
namespace {

struct Step {
    const char* state;
    const char* event;
    const char* answer;  // the decision, or the error message
};

std::string decide(Core& core, const Step& step) {
    const json::Value response = testing_support::call_core(
        core, "document.lifecycle", std::string(R"({"state":)") + step.state + R"(,"event":)" + step.event + "}");
    if (const json::Value* data = response.find("data")) return json::write(*data).value();
    return response.at_pointer("/error/message")->as_string();
}

TEST(DocumentLifecycle, FollowsTheDecisionTable) {
    testing_support::TestCore test;
    const Step steps[] = {
        {R"({"status":"clean","revision":5})", R"({"type":"edited","revision":6,"matchesSavedContent":false})",
         R"({"state":{"status":"dirty","revision":6,"savedRevision":5},"action":"none"})"},
        {R"({"status":"dirty","revision":6,"savedRevision":5})", R"({"type":"edited","revision":7,"matchesSavedContent":true})",
         R"({"state":{"status":"clean","revision":7},"action":"none"})"},
        {R"({"status":"dirty","revision":6,"savedRevision":5})", R"({"type":"edited","revision":6,"matchesSavedContent":true})",
         "Edited document revision must advance monotonically"},
        {R"({"status":"dirty","revision":6,"savedRevision":5})", R"({"type":"saveStarted","operationId":"op1"})",
         R"({"state":{"status":"saving","revision":6,"savedRevision":5,"saveRevision":6,"operationId":"op1"},"action":"writeToDisk"})"},
        {R"({"status":"dirty","revision":6,"savedRevision":5})", R"({"type":"saveStarted","operationId":"  "})",
         "Save operationID must not be empty"},
        {R"({"status":"saving","operationId":"op1","revision":7,"savedRevision":5,"saveRevision":6})",
         R"({"type":"saveSucceeded","operationId":"op1"})",
         R"({"state":{"status":"dirty","revision":7,"savedRevision":6},"action":"none"})"},
        {R"({"status":"saving","operationId":"op1","revision":6,"savedRevision":5,"saveRevision":6})",
         R"({"type":"saveSucceeded","operationId":"op0"})",
         R"({"state":{"status":"saving","revision":6,"savedRevision":5,"saveRevision":6,"operationId":"op1"},"action":"ignoreStaleResult"})"},
        {R"({"status":"saving","operationId":"op1","revision":6,"savedRevision":5,"saveRevision":6})",
         R"({"type":"saveFailed","operationId":"op1"})",
         R"({"state":{"status":"dirty","revision":6,"savedRevision":5},"action":"reportSaveFailure"})"},
        {R"({"status":"saving","operationId":"op1","revision":6,"savedRevision":7,"saveRevision":6})",
         R"({"type":"keepEditor"})", "Document lifecycle revisions must be monotonically ordered"},
        {R"({"status":"clean","revision":3})", R"({"type":"externalChanged"})",
         R"({"state":{"status":"clean","revision":3},"action":"reloadFromDisk"})"},
        {R"({"status":"dirty","revision":4,"savedRevision":3})", R"({"type":"externalChanged"})",
         R"({"state":{"status":"conflict","revision":4,"savedRevision":3},"action":"showConflict"})"},
        {R"({"status":"conflict","revision":4,"savedRevision":3})", R"({"type":"keepEditor"})",
         R"({"state":{"status":"dirty","revision":4,"savedRevision":3},"action":"none"})"},
        {R"({"status":"conflict","revision":4,"savedRevision":3})", R"({"type":"loadDisk"})",
         R"({"state":{"status":"conflict","revision":4,"savedRevision":3},"action":"reloadFromDisk"})"},
        {R"({"status":"conflict","revision":4,"savedRevision":3})", R"({"type":"reloadSucceeded","revision":9})",
         R"({"state":{"status":"clean","revision":9},"action":"none"})"},
        {R"({"status":"saving","operationId":"op1","revision":6,"savedRevision":5,"saveRevision":6})",
         R"({"type":"saveStarted","operationId":"op2"})",
         R"({"state":{"status":"saving","revision":6,"savedRevision":5,"saveRevision":6,"operationId":"op1"},"action":"none"})"},
        {R"({"status":"clean","revision":3})", R"({"type":"diskConflict"})",
         R"({"state":{"status":"conflict","revision":3,"savedRevision":3},"action":"showConflict"})"},
        {R"({"status":"clean"})", R"({"type":"loadDisk"})", "Invalid document lifecycle request"},
    };
    for (const Step& step : steps) EXPECT_EQ(decide(test.core, step), step.answer) << step.state << " + " << step.event;
}

}  // namespace
}  // namespace ombly
