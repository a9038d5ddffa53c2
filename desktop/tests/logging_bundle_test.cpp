#include <gtest/gtest.h>
#include <zip.h>

#include "json/reader.h"
#include "logging/diagnostic_bundle.h"
#include "logging/log_entry_points.h"
#include "logging/log_startup.h"
#include "logging_test_support.h"
#include "platform/system/this_process.h"

namespace ombly::logging {
namespace {

namespace fs = std::filesystem;

struct ZipEntry {
    std::string name;
    std::string bytes;
    std::uint16_t method = 0;
    std::uint32_t attributes = 0;
};

std::vector<ZipEntry> read_zip(const fs::path& path) {
    std::vector<ZipEntry> entries;
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!archive) return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
        ZipEntry entry{stat.name, std::string(stat.size, '\0'), stat.comp_method, 0};
        zip_uint8_t system = 0;
        zip_file_get_external_attributes(archive, static_cast<zip_uint64_t>(i), 0, &system, &entry.attributes);
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        zip_fread(file, entry.bytes.data(), entry.bytes.size());
        zip_fclose(file);
        entries.push_back(std::move(entry));
    }
    zip_discard(archive);
    return entries;
}

std::shared_ptr<LoggingHandle> start_in(const fs::path& root) {
    LoggingEnvironment environment;
    environment.local_data = root / "local";
    environment.config_dir = root / "config";
    environment.temp_dir = root / "tmp";
    auto started = start_file_logging(environment);
    EXPECT_TRUE(started);
    return started ? *started : nullptr;
}

TEST(DiagnosticBundle, PreviewThenExportWritesTheSameFilesAsAZip) {
    testing::ScratchFolder scratch;
    auto handle = start_in(scratch.path());
    ASSERT_TRUE(handle);
    write_record(*handle, AppLogLevel::Warn, "git.fetch", "fetch failed");
    DiagnosticSnapshotStore store;
    Core core;
    auto preview = assemble_diagnostic_bundle(core, "1.2.3", std::nullopt, *handle, store);
    ASSERT_TRUE(preview) << preview.error();
    EXPECT_TRUE(preview->snapshot_id.starts_with(std::to_string(platform::system::current_process_id()) + "-"));
    EXPECT_EQ(preview->manifest.find("redaction")->as_string(), "core-v2");
    ASSERT_EQ(store.size(), 1u);

    const fs::path destination = scratch.path() / "bundle.zip";
    testing::write_file(destination, "old");
    auto snapshot = store.take(preview->snapshot_id, std::chrono::steady_clock::now());
    ASSERT_TRUE(snapshot);
    auto exported = export_bundle(std::move(snapshot->files), destination.string());
    ASSERT_TRUE(exported) << exported.error();
    const std::vector<ZipEntry> entries = read_zip(destination);
    ASSERT_EQ(entries.size(), exported->included_relative_paths.size());
    ASSERT_GE(entries.size(), 5u);
    EXPECT_EQ(entries[0].name, "manifest.json");
    EXPECT_EQ(entries[1].name, "environment.json");
    EXPECT_TRUE(entries[2].name.starts_with("logs/"));
    EXPECT_EQ(entries.back().name, "collection-status.txt");
    EXPECT_EQ(entries.back().bytes, "truncated=false dropped_events=0 write_failures=0\n");
    std::uint64_t total = 0;
    for (const ZipEntry& entry : entries) {
        EXPECT_EQ(entry.method, ZIP_CM_DEFLATE) << entry.name;
        EXPECT_EQ(entry.attributes, 0100644u << 16) << entry.name;
        total += entry.bytes.size();
    }
    EXPECT_EQ(total, exported->total_size_bytes);
    EXPECT_TRUE(json::parse(entries[1].bytes)->find("osName"));
    EXPECT_EQ(store.take(preview->snapshot_id, std::chrono::steady_clock::now()).error(),
              "This diagnostic preview expired. Prepare a new preview.");
    for (const auto& file : fs::directory_iterator(scratch.path()))
        EXPECT_EQ(file.path().string().find(".tmp"), std::string::npos) << file.path();
}

TEST(DiagnosticBundle, StoreKeepsFourForFiveMinutes) {
    DiagnosticSnapshotStore store;
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::string> ids;
    for (int i = 0; i < 5; ++i) ids.push_back(store.insert({}, start));
    EXPECT_EQ(store.size(), 4u);
    EXPECT_FALSE(store.take(ids[0], start));
    EXPECT_TRUE(store.take(ids[1], start + std::chrono::seconds(299)));
    EXPECT_FALSE(store.take(ids[2], start + std::chrono::seconds(300)));
    EXPECT_EQ(store.size(), 0u);
}

TEST(DiagnosticBundle, StagingNamesReplaceOnlyTheLastExtension) {
    const std::string prefix = ".ombly-" + std::to_string(platform::system::current_process_id()) + "-";
    const std::pair<const char*, const char*> cases[] = {
        {"/out/bundle.zip", "/out/bundle"}, {"/out/bundle", "/out/bundle"}, {"/out/a.b.zip", "/out/a.b"},
        {"/out/.hidden", "/out/.hidden"},
    };
    for (const auto& [destination, stem] : cases) {
        const std::string staged = export_staging_path(destination).string();
        EXPECT_TRUE(staged.starts_with(stem + prefix)) << staged;
        EXPECT_TRUE(staged.ends_with(".tmp")) << staged;
    }
}

TEST(DiagnosticBundle, ExportIntoAMissingFolderLeavesNothingBehind) {
    testing::ScratchFolder scratch;
    auto exported = export_bundle({{"a.txt", "x"}}, (scratch.path() / "missing" / "b.zip").string());
    EXPECT_FALSE(exported);
    EXPECT_TRUE(fs::is_empty(scratch.path()));
}

TEST(DiagnosticBundle, CoreFailuresAreReportedAsTheirText) {
    Core core;
    auto unknown = run_diagnostics_core_command(core, "diagnostics.noSuchCommand", json::Value(json::Object{}));
    ASSERT_FALSE(unknown);
    EXPECT_FALSE(unknown.error().empty());
    json::Object payload;
    payload.append_new("text", "password=hunter2");
    auto redacted = run_diagnostics_core_command(core, "diagnostics.redactText", json::Value(std::move(payload)));
    ASSERT_TRUE(redacted) << redacted.error();
    EXPECT_EQ(redacted->find("redacted")->as_string(), "password=<redacted>");
}

}  // namespace
}  // namespace ombly::logging
