// Known secrets pushed through every way into the application log; none may reach a file.
#include <gtest/gtest.h>

#include <cstdlib>

#include <zip.h>

#include "json/reader.h"
#include "logging/diagnostic_bundle.h"
#include "json/writer.h"
#include "logging/log_entry_points.h"
#include "logging/log_query.h"
#include "logging/log_startup.h"
#include "logging/log_writer.h"
#include "logging_test_support.h"

namespace ombly::logging {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string>& canaries() {
    static const std::vector<std::string> values = [] {
        std::vector<std::string> list = {"CanaryPw7731",         "ghp_CanaryToken0123456789", "sk-CanaryApiKey0123456789",
                                         "CanaryBearer99",       "CanaryUrlPass42",           "CanaryQuery55",
                                         "CanarySession66",      "github_pat_Canary0123456789", "canaryuser"};
        // The user's own profile folder, as a path prefix.
        const char* home = std::getenv("HOME");
        if (home && std::string(home).size() > 1) list.push_back(std::string(home) + "/");
        return list;
    }();
    return values;
}

// Texts that carry the canaries in the shapes secrets take in practice.
std::vector<std::string> secret_texts() {
    const char* home = std::getenv("HOME");
    const std::string profile = home && std::string(home).size() > 1 ? home : "/home/alice";
    return {
        "login password=CanaryPw7731 done",
        "config {\"password\": \"CanaryPw7731\"}",
        "using ghp_CanaryToken0123456789 now",
        "key sk-CanaryApiKey0123456789",
        "Authorization: Bearer CanaryBearer99",
        "clone https://alice:CanaryUrlPass42@git.example.com/r.git",
        "GET https://api.example.com/x?access_token=CanaryQuery55&y=1",
        "Cookie: CanarySession66",
        "pat github_pat_Canary0123456789",
        "open " + profile + "/project/pom.xml",
        "open /home/canaryuser/project/pom.xml",
        "open \"C:\\Users\\canaryuser\\project\\pom.xml\"",
        "open C:\\Users\\canaryuser\\project\\pom.xml",
        "line one\npassword=CanaryPw7731\r\nline three",
    };
}

std::string json_quote(const std::string& text) {
    std::string out;
    json::append_string(out, text);
    return out;
}

std::unique_ptr<json::Value> new_value(json::Object object) {
    return std::make_unique<json::Value>(std::move(object));
}

void expect_no_canary(const std::string& text, const std::string& where) {
    for (const std::string& canary : canaries()) EXPECT_EQ(text.find(canary), std::string::npos) << canary << " in " << where;
}

TEST(LoggingCanary, NoSecretReachesAnyFileOrStandardError) {
    testing::ScratchFolder scratch;
    LoggingEnvironment environment;
    environment.local_data = scratch.path() / "local";
    environment.config_dir = scratch.path() / "config";
    environment.temp_dir = scratch.path() / "tmp";
    environment.identifier = "app.ombly.test";
    environment.version = "0.0.1";
    auto started = start_file_logging(environment);
    ASSERT_TRUE(started) << started.error();
    LoggingHandle& handle = **started;

    for (const std::string& text : secret_texts()) {
        // Records: the message, a plain field, a field under a sensitive key, a nested JSON field.
        write_record(handle, AppLogLevel::Warn, "git.fetch", text,
                     {{"detail", text}, {"password", text}, {"nested", "{\"inner\": " + json_quote(text) + "}"}});
        // Frontend traces: the level, scope and message texts and a payload object.
        json::Object payload;
        payload.append_new("userToken", json::Value(text));
        payload.append_new("note", json::Value(text));
        payload.append_new("list", json::Value(json::Array{json::Value(text)}));
        write_log_record(handle, "warning", "ui.trace", text, new_value(std::move(payload)).get());
        // Crash records go straight to the files.
        write_panic_record(handle, text, {{"location", text}});
    }
    ASSERT_TRUE(request_flush(*handle.runtime));

    // The query hands the lines back to the UI.
    auto queried = query_ombly_logs(handle, LogSelection{{}, {}, std::string("all"), {}, {}, {}});
    ASSERT_TRUE(queried);
    EXPECT_GT(queried->matched_lines, 20u);
    expect_no_canary(queried->content, "query result");
    auto read = read_ombly_log(handle);
    ASSERT_TRUE(read);
    expect_no_canary(read->content, "read result");

    // The diagnostic bundle, exported and read back entry by entry (the archive is deflated).
    DiagnosticSnapshotStore store;
    Core core;
    auto preview =
        assemble_diagnostic_bundle(core, "0.0.1", LogSelection{{}, {}, std::string("all"), {}, {}, {}}, handle, store);
    ASSERT_TRUE(preview) << preview.error();
    auto snapshot = store.take(preview->snapshot_id, std::chrono::steady_clock::now());
    ASSERT_TRUE(snapshot);
    const fs::path archive_path = scratch.path() / "bundle.zip";
    ASSERT_TRUE(export_bundle(std::move(snapshot->files), archive_path.string()));
    int error = 0;
    zip_t* archive = zip_open(archive_path.c_str(), ZIP_RDONLY, &error);
    ASSERT_NE(archive, nullptr);
    std::string bundle_text;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
        std::string bytes(stat.size, '\0');
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        zip_fread(file, bytes.data(), bytes.size());
        zip_fclose(file);
        bundle_text += bytes;
    }
    zip_discard(archive);
    EXPECT_NE(bundle_text.find("ui.trace"), std::string::npos);
    expect_no_canary(bundle_text, "diagnostic bundle");

    // Without file logging the records go to standard error.
    auto fallback = start_fallback_logging(environment, "Unable to open " + secret_texts().front());
    ::testing::internal::CaptureStderr();
    for (const std::string& text : secret_texts()) write_record(*fallback, AppLogLevel::Info, "app", text, {{"d", text}});
    expect_no_canary(::testing::internal::GetCapturedStderr(), "standard error");

    started->reset();  // stops and joins the writer
    fallback.reset();
    const std::vector<fs::path> files = testing::files_under(scratch.path());
    EXPECT_GE(files.size(), 3u);  // application and git files, the panic file
    for (const fs::path& file : files) expect_no_canary(testing::read_file(file), file.string());
}

}  // namespace
}  // namespace ombly::logging
