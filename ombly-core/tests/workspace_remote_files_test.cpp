#include <gtest/gtest.h>

#include "core_fixture.h"

#include <map>

#include "json/reader.h"
#include "json/writer.h"
#include "platform/encoding/base64.h"
#include "remote/sessions.h"
#include "remote/workspace.h"
#include "workspace/remote_files.h"
#include "workspace/remote_host.h"
#include "workspace/workspace_fs.h"

namespace ombly {
namespace {

// A host that serves files from memory and records the methods it was asked; `answers` holds
// fixed answers for methods that must misbehave.
class MemoryHost final : public remote::RemoteSession, public remote::RemoteFileHost {
public:
    const std::string& id() const override { return id_; }
    void close() override {}

    Result<json::Value, remote::RemoteCallFailure> request(std::string_view method, json::Value params,
                                                           std::chrono::milliseconds) override {
        calls.push_back(std::string(method));
        if (auto fixed = answers.find(std::string(method)); fixed != answers.end()) return fixed->second;
        const std::string path = params.find("path") ? params.find("path")->as_string() : std::string();
        if (method == "fs.stat") {
            auto found = files.find(path);
            if (found == files.end()) {
                return fail(remote::RemoteCallFailure{remote::RemoteCallFailure::Kind::Host, "missing", "NOT_FOUND"});
            }
            return metadata(found->second.size());
        }
        if (method == "fs.readFile") {
            const std::string& content = files.at(path);
            const auto offset = params.find("offset")->as_uint();
            const auto length = params.find("length")->as_uint();
            const std::string chunk = content.substr(offset, length);
            json::Object out;
            out.append_new("data", json::Value(platform::encoding::encode_base64(chunk)));
            out.append_new("eof", json::Value(offset + chunk.size() == content.size()));
            out.append_new("metadata", metadata(content.size()));
            return json::Value(std::move(out));
        }
        if (method == "fs.writeFile") {
            files[path] = platform::encoding::decode_base64(params.find("data")->as_string()).value();
            return json::Value();
        }
        if (method == "fs.readDir") {
            json::Object out;
            out.append_new("entries", json::Value(json::Array{}));
            out.append_new("skippedNonUtf8", json::Value(true));
            return json::Value(std::move(out));
        }
        if (method == "fs.createDir") {
            last_create = json::write(params).value();
            return json::Value();
        }
        return fail(remote::RemoteCallFailure{remote::RemoteCallFailure::Kind::Host, "unsupported", "UNSUPPORTED"});
    }

    std::map<std::string, std::string> files;
    std::map<std::string, json::Value> answers;
    std::vector<std::string> calls;
    std::string last_create;

private:
    static json::Value metadata(std::uint64_t size) {
        json::Object out;
        out.append_new("kind", json::Value("file"));
        out.append_new("size", json::Value(size));
        out.append_new("modifiedMs", json::Value(std::int64_t{0}));
        out.append_new("readonly", json::Value(false));
        out.append_new("mode", json::Value(std::uint64_t{420}));
        return json::Value(std::move(out));
    }
    std::string id_ = "memory";
};

// A test core whose request context works in the remote workspace of `host`.
struct RemoteRequest {
    explicit RemoteRequest(std::shared_ptr<MemoryHost> host) {
        test.context.remote_workspace = remote::CurrentWorkspace{{"memory", "/local/ws", "/srv/ws"}, std::move(host)};
    }
    testing_support::TestCore test;
};

TEST(RemoteFiles, ReadInChunksUpToTheLimitAndMapPaths) {
    auto host = std::make_shared<MemoryHost>();
    host->files["/srv/ws/a.txt"] = std::string(1'048'576 + 10, 'x');
    host->files["/srv/ws/big.txt"] = std::string(workspace_fs::kRemoteReadLimit + 1, 'x');
    RemoteRequest remote(host);
    const RequestContext& context = remote.test.context;
    auto read = workspace_fs::read(context, "/local/ws/a.txt");
    ASSERT_TRUE(read) << read.error().message;
    EXPECT_EQ(read->size(), 1'048'586u);
    auto meta = workspace_fs::metadata(context, "/local/ws/a.txt");
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->mode, 420u);
    EXPECT_EQ(meta->modified->time_since_epoch().count(), 0);
    host->calls.clear();
    auto big = workspace_fs::read(context, "/local/ws/big.txt");
    ASSERT_FALSE(big);
    EXPECT_EQ(big.error().message, "Remote file exceeds the 32 MiB read limit");
    EXPECT_EQ(std::count(host->calls.begin(), host->calls.end(), "fs.readFile"), 0);
    EXPECT_EQ(workspace_fs::metadata(context, "/local/ws/none").error().kind, platform::IoErrorKind::NotFound);
    EXPECT_FALSE(*workspace_fs::try_exists(context, "/local/ws/none"));
}

TEST(RemoteFiles, WriteUpToTheAtomicLimitAndRefuseListingsWithBadNames) {
    auto host = std::make_shared<MemoryHost>();
    RemoteRequest remote(host);
    const RequestContext& context = remote.test.context;
    ASSERT_TRUE(workspace_fs::write(context, "/local/ws/w.txt", std::string(workspace_fs::kRemoteWriteLimit, 'y')));
    EXPECT_EQ(host->files["/srv/ws/w.txt"].size(), workspace_fs::kRemoteWriteLimit);
    auto refused =
        workspace_fs::write(context, "/local/ws/w.txt", std::string(workspace_fs::kRemoteWriteLimit + 1, 'y'));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, "Remote file exceeds the 8 MiB atomic write limit");
    EXPECT_EQ(workspace_fs::read_dir(context, "/local/ws").error().message,
              "Remote directory has unsupported non-UTF-8 names");
    ASSERT_TRUE(workspace_fs::create_dir(context, "/local/ws/d", true, true));
    EXPECT_EQ(host->last_create, R"({"path":"/srv/ws/d","recursive":true,"mode":448})");
    ASSERT_TRUE(workspace_fs::create_dir(context, "/local/ws/e"));
    EXPECT_EQ(host->last_create, R"({"path":"/srv/ws/e","recursive":false,"mode":null})");
    EXPECT_EQ(workspace_fs::write(context, "/local/ws/\xff", "x").error().message, "Remote paths must be UTF-8");
}

// The host's answers decode into the one metadata record, whose fields keep the protocol's
// order, and every chunk goes through the one reader: strict Base64, and the version whose size
// was checked before the first chunk.
TEST(RemoteFiles, HostAnswersThatBreakTheRecordsFailTheRead) {
    const struct {
        const char* method;
        const char* answer;
        platform::IoErrorKind kind;
        const char* message;
    } cases[] = {
        {"fs.stat", R"({"kind":"file","size":2})", platform::IoErrorKind::Other, "missing field `readonly`"},
        {"fs.stat", R"({"kind":"file","size":2,"readonly":false})", platform::IoErrorKind::Other, "missing field `mode`"},
        {"fs.stat", R"({"kind":"file","size":2,"readonly":false,"mode":1,"symlinkTargetKind":"File"})", platform::IoErrorKind::Other,
         "unknown variant `File`, expected one of `file`, `directory`, `symlink`, `other`"},
        {"fs.readFile", R"({"data":"aGk=","eof":true,"metadata":{"kind":"file","size":2,"modifiedMs":0}})", platform::IoErrorKind::Other,
         "missing field `readonly`"},
        {"fs.readFile", R"({"data":"aGl=","eof":true,"metadata":{"kind":"file","size":2,"modifiedMs":0,"readonly":false,"mode":420}})",
         platform::IoErrorKind::Other, "Invalid Base64 trailing bits"},
        {"fs.readFile", R"({"data":"aGk=","eof":true,"metadata":{"kind":"file","size":3,"modifiedMs":0,"readonly":false,"mode":420}})",
         platform::IoErrorKind::WouldBlock, "Remote file changed while being read"},
    };
    for (const auto& c : cases) {
        auto host = std::make_shared<MemoryHost>();
        host->files["/srv/ws/a.txt"] = "hi";
        host->answers[c.method] = json::parse(c.answer).value();
        RemoteRequest remote(host);
        auto read = workspace_fs::read(remote.test.context, "/local/ws/a.txt");
        ASSERT_FALSE(read) << c.answer;
        EXPECT_EQ(read.error().message, c.message) << c.answer;
        EXPECT_EQ(read.error().kind, c.kind) << c.answer;
    }
}

TEST(RemoteFiles, ModificationTimesOutsideTheClockAreLeftOut) {
    const struct {
        const char* modified;
        std::optional<std::int64_t> milliseconds;
    } cases[] = {
        {"9223372036854775807", std::nullopt},
        {"-9223372036854775808", std::nullopt},
        {"-5", -5},
        {"null", std::nullopt},
    };
    for (const auto& c : cases) {
        auto host = std::make_shared<MemoryHost>();
        host->answers["fs.stat"] = json::parse(std::string(R"({"kind":"file","size":0,"readonly":false,"mode":0,"modifiedMs":)") +
                                               c.modified + "}")
                                       .value();
        RemoteRequest remote(host);
        auto meta = workspace_fs::metadata(remote.test.context, "/local/ws/a.txt");
        ASSERT_TRUE(meta) << meta.error().message;
        ASSERT_EQ(meta->modified.has_value(), c.milliseconds.has_value()) << c.modified;
        if (c.milliseconds) {
            EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(meta->modified->time_since_epoch()).count(),
                      *c.milliseconds);
        }
    }
}

}  // namespace
}  // namespace ombly
