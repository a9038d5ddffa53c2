// Decoding of the Git read requests: defaults, the array form and the failure texts.
#include <gtest/gtest.h>

#include "git/wire/read_history_requests.h"
#include "git/wire/read_repository_requests.h"
#include "json/reader.h"

namespace ombly {
namespace {

template <typename T>
std::string failure_of(std::string_view payload) {
    auto decoded = codec::decode<T>(*json::parse(payload, {}));
    return decoded ? std::string("<decoded>") : decoded.error().description;
}

template <typename T>
T decoded(std::string_view payload) {
    auto result = codec::decode<T>(*json::parse(payload, {}));
    EXPECT_TRUE(result) << payload;
    return result ? std::move(*result) : T{};
}

TEST(GitRepositoryRequests, DefaultsAndArrayForms) {
    const auto status = decoded<git::wire::GitStatusRequest>(R"(["D:/repo", true])");
    EXPECT_TRUE(status.include_index_only_changes);
    EXPECT_FALSE(status.summarize_untracked_directories);
    EXPECT_EQ(failure_of<git::wire::GitStatusRequest>(R"(["D:/repo", ["D:/repo/sub"]])"), "invalid type: sequence, expected a boolean");
    EXPECT_NE(failure_of<git::wire::GitStatusRequest>("null"), "<decoded>");

    EXPECT_EQ(decoded<git::wire::WorkspaceRepositoriesRequest>(R"({"root":"D:/ws"})").max_depth.value, UINT64_MAX);
    EXPECT_NE(failure_of<git::wire::WorkspaceRepositoriesRequest>(R"({"root":"D:/ws","maxDepth":null})"), "<decoded>");
    EXPECT_EQ(failure_of<git::wire::WorkspaceRepositoriesRequest>(R"({"root":"D:/ws","maxDepth":-1})"), "invalid value: integer `-1`, expected usize");
    EXPECT_EQ(failure_of<git::wire::WorkspaceRepositoriesRequest>(R"(["D:/ws",1,2,3])"), "invalid length 4, expected fewer elements in array");

    EXPECT_EQ(failure_of<git::wire::GitWatchContextRequest>("[]"), "invalid length 0, expected struct GitWatchContextRequest with 1 element");
    EXPECT_EQ(failure_of<git::wire::GitCommitFilesRequest>(R"(["C:\\repo"])"), "invalid length 1, expected struct GitCommitFilesRequest with 2 elements");
    EXPECT_EQ(failure_of<git::wire::GitApplyRequest>(R"({"root":"C:\\repo"})"), "missing field `patch`");
    EXPECT_NE(failure_of<git::wire::GitCommandRequest>(R"({"root":"D:/repo","arguments":null})"), "<decoded>");
    EXPECT_FALSE(decoded<git::wire::GitCommandRequest>(R"({"root":"D:/repo","input":null})").input);

    EXPECT_FALSE(decoded<git::wire::GitLineHistoryRequest>(R"(["C:\\repo","a.txt","x\n",1,1,null])").limit);
    EXPECT_EQ(failure_of<git::wire::GitLineHistoryRequest>(R"(["C:\\repo","a.txt","x\n",1])"),
              "invalid length 4, expected struct GitLineHistoryRequest with 6 elements");
    EXPECT_EQ(failure_of<git::wire::GitLineHistoryRequest>(R"({"root":"r","path":"p","content":"c","startLine":1,"endLine":2.0})"),
              "invalid type: floating point `2.0`, expected usize");
}

TEST(GitRepositoryRequests, HistoryRequests) {
    const auto page = decoded<git::wire::GitHistoryPageRequest>(R"({"root":"r","order":{"date":null},"offset":null})");
    EXPECT_EQ(page.order, HistoryOrder::Date);
    EXPECT_EQ(page.limit.value, 300u);
    EXPECT_FALSE(page.offset);
    EXPECT_EQ(decoded<git::wire::GitHistoryPageRequest>(R"(["r",null,"topo","c"])").cursor, std::optional<std::string>("c"));
    EXPECT_NE(failure_of<git::wire::GitHistoryPageRequest>(R"({"root":"r","limit":null})"), "<decoded>");
    EXPECT_EQ(decoded<git::wire::GitHistoryRequest>(R"(["r"])").limit.value, 300u);
    EXPECT_EQ(failure_of<git::wire::GitHistoryCursorCloseRequest>(R"({"root":"r"})"), "missing field `cursor`");
}

}  // namespace
}  // namespace ombly
