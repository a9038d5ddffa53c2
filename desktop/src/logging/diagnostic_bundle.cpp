#include "logging/diagnostic_bundle.h"

#include <zip.h>

#include <thread>

#include "diagnostics/redaction.h"
#include "json/reader.h"
#include "json/writer.h"
#include "logging/pretty_json.h"
#include "platform/files/path_calls.h"
#include "shell/core_client.h"
#include "platform/process/system_text.h"
#include "platform/system/host_facts.h"
#include "platform/system/this_process.h"

namespace ombly::logging {

namespace fs = std::filesystem;

json::Value environment_facts(const std::string& app_version, const fs::path& log_directory) {
    json::Object facts;
    facts.append_new("appVersion", app_version);
    facts.append_new("osName", platform::system::operating_system_name());
    facts.append_new("osVersion", platform::system::operating_system_version());
    facts.append_new("cpuCoreCount", static_cast<std::uint32_t>(std::thread::hardware_concurrency()));
    facts.append_new("memoryRssBytes", platform::system::resident_memory_bytes());
    facts.append_new("diskFreeBytes", platform::system::free_volume_bytes(log_directory.string()));
    return json::Value(std::move(facts));
}

Result<json::Value, std::string> run_diagnostics_core_command(Core& core, std::string_view command,
                                                              json::Value payload) {
    const desktop::CoreReply reply = desktop::CoreClient(core).exchange(command, std::move(payload));
    if (auto done = reply.check(); !done) {
        const desktop::CoreCallError& error = done.error();
        if (error.kind == desktop::CoreCallError::Kind::Unreadable)
            return fail("Malformed response for " + std::string(command) + ": " + error.text);
        if (auto message = error.message()) return fail(std::move(*message));
        return fail(std::string("The shared core command failed"));
    }
    if (const json::Value* data = reply.data_member()) return *data;
    return fail(std::string(command) + " returned no data");
}

Result<BundlePreview, std::string> assemble_diagnostic_bundle(Core& core, const std::string& app_version,
                                                              const std::optional<LogSelection>& selection,
                                                              const LoggingHandle& handle,
                                                              DiagnosticSnapshotStore& store) {
    const std::string environment = pretty_json(environment_facts(app_version, current_log_directory(handle)));
    auto queried = query_logs(handle, selection.value_or(LogSelection{}));
    if (!queried) return fail(queried.error());
    struct Collected {
        std::string path, description, content;
    };
    std::vector<Collected> collected;
    for (LogQuerySection& section : queried->sections) {
        json::Object payload;
        payload.append_new("text", std::move(section.text));
        auto redacted = run_diagnostics_core_command(core, "diagnostics.redactText", json::Value(std::move(payload)));
        if (!redacted) return fail(redacted.error());
        const json::Value* text = redacted->find("redacted");
        if (!text || !text->is_string()) return fail(std::string("diagnostics.redactText returned no redacted text"));
        collected.push_back({section.label, "Application log (redacted)", text->as_string()});
    }
    const LogSettingsSnapshot snapshot = settings_snapshot(*handle.runtime);
    collected.push_back({"collection-status.txt", "Collection completeness",
                         std::string("truncated=") + (queried->truncated ? "true" : "false") +
                             " dropped_events=" + std::to_string(snapshot.dropped_events) +
                             " write_failures=" + std::to_string(snapshot.write_failures) + "\n"});
    json::Array entries;
    auto entry = [](const std::string& path, std::size_t size, const std::string& description) {
        json::Object object;
        object.append_new("relativePath", path);
        object.append_new("sizeBytes", static_cast<std::uint64_t>(size));
        object.append_new("description", description);
        return json::Value(std::move(object));
    };
    for (const Collected& file : collected) entries.push_back(entry(file.path, file.content.size(), file.description));
    entries.push_back(entry("environment.json", environment.size(), "Environment snapshot (OS, CPU, memory, disk)"));
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    const auto millis = since_epoch.count() < 0 ? 0 : std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count();
    json::Object request;
    request.append_new("environment", *json::parse(environment));
    request.append_new("files", json::Value(std::move(entries)));
    request.append_new("generatedAtEpochMilliseconds", static_cast<std::uint64_t>(millis));
    auto manifest = run_diagnostics_core_command(core, "diagnostics.buildManifest", json::Value(std::move(request)));
    if (!manifest) return fail(manifest.error());

    std::vector<BundleFile> files;
    files.push_back({"manifest.json", pretty_json(*manifest)});
    files.push_back({"environment.json", environment});
    for (Collected& file : collected) files.push_back({std::move(file.path), std::move(file.content)});
    std::string id = store.insert(std::move(files), std::chrono::steady_clock::now());
    return BundlePreview{std::move(id), std::move(*manifest)};
}

fs::path export_staging_path(const fs::path& destination) {
    const std::string extension =
        "ombly-" + std::to_string(platform::system::current_process_id()) + "-" +
                                  std::to_string(next_process_sequence()) + ".tmp";
    const std::string name = destination.filename().string();
    const std::size_t dot = name.rfind('.');
    std::string staged = (dot == std::string::npos || dot == 0 || name == "..") ? name + "." + extension
                                                                                : name.substr(0, dot + 1) + extension;
    return destination.parent_path() / staged;
}

namespace {

struct ZipArchive {
    zip_t* archive = nullptr;
    ~ZipArchive() {
        if (archive) zip_discard(archive);
    }
};

std::string zip_error_text(zip_t* archive) {
    const char* text = zip_strerror(archive);
    return text ? text : "ZIP archive error";
}

}  // namespace

Result<BundleExport, std::string> export_bundle(std::vector<BundleFile> files, const std::string& destination) {
    // The archive library opens the staging file (named after the destination) by its text.
    if (auto checked = platform::check_system_text(destination); !checked) return fail(checked.error().message);
    const fs::path staging = export_staging_path(destination);
    BundleExport result{destination, {}, 0};
    auto failed = [&](std::string text) -> Result<BundleExport, std::string> {
        (void)platform::files::remove_file(staging.string());
        return fail(std::move(text));
    };
    int error_code = 0;
    ZipArchive zip;
    zip.archive = zip_open(staging.c_str(), ZIP_CREATE | ZIP_EXCL, &error_code);
    if (!zip.archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, error_code);
        std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        return failed(text);
    }
    for (const BundleFile& file : files) {
        zip_source_t* source = zip_source_buffer(zip.archive, file.bytes.data(), file.bytes.size(), 0);
        if (!source) return failed(zip_error_text(zip.archive));
        bool non_ascii = false;
        for (unsigned char c : file.relative_path) non_ascii = non_ascii || c > 0x7F;
        const zip_int64_t index =
            zip_file_add(zip.archive, file.relative_path.c_str(), source, non_ascii ? ZIP_FL_ENC_UTF_8 : ZIP_FL_ENC_GUESS);
        if (index < 0) {
            zip_source_free(source);
            return failed(zip_error_text(zip.archive));
        }
        const auto entry = static_cast<zip_uint64_t>(index);
        if (zip_set_file_compression(zip.archive, entry, ZIP_CM_DEFLATE, 6) != 0 ||
            zip_file_set_dostime(zip.archive, entry, 0, 0x0021, 0) != 0 ||
            zip_file_set_external_attributes(zip.archive, entry, 0, ZIP_OPSYS_UNIX, 0100644u << 16) != 0)
            return failed(zip_error_text(zip.archive));
        result.included_relative_paths.push_back(file.relative_path);
        result.total_size_bytes += file.bytes.size();
    }
    // The archive is compressed into the staging file when it is closed; `files` outlives it.
    if (zip_close(zip.archive) != 0) return failed(zip_error_text(zip.archive));
    zip.archive = nullptr;
    (void)platform::files::change_mode(staging.string(), 0600);
    if (auto committed = commit_staged_file(staging, destination); !committed) return failed(committed.error());
    return result;
}

json::Value encode_preview(const BundlePreview& preview) {
    json::Object object;
    object.append_new("manifest", preview.manifest);
    object.append_new("snapshotId", preview.snapshot_id);
    return json::Value(std::move(object));
}

json::Value encode_export(const BundleExport& result) {
    json::Object object;
    object.append_new("destinationPath", result.destination_path);
    json::Array paths;
    for (const std::string& path : result.included_relative_paths) paths.push_back(json::Value(path));
    object.append_new("includedRelativePaths", json::Value(std::move(paths)));
    object.append_new("totalSizeBytes", result.total_size_bytes);
    return json::Value(std::move(object));
}

}  // namespace ombly::logging
