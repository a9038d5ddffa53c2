// The local file commands: reads, writes, the patch writer, renames, moves and link
// inspection, each on the blocking pool with its failure as one message string.
#include <functional>

#include "base/text/lossy_decode.h"
#include "base/text/utf8.h"
#include "host/host_commands.h"
#include "platform/files/local_files.h"
#include "shell/blocking_job_answer.h"
#include "shell/command_arguments.h"
#include "shell/shell_commands.h"

namespace ombly::desktop {

namespace files = platform::files;

namespace {

json::Value byte_array(const std::string& bytes) {
    json::Array out;
    out.reserve(bytes.size());
    for (unsigned char byte : bytes) out.emplace_back(static_cast<std::uint64_t>(byte));
    return json::Value(std::move(out));
}

// The framework carries JSON only, so the raw bytes travel as an array of byte values.
void read_local_file(CommandCall& call, const PathArgs& args) {
    const std::string& path = args.path;
    answer_value_from_blocking_job(call, [&]() -> Result<json::Value, std::string> {
        auto bytes = files::read_regular_file(path);
        if (!bytes) return fail(bytes.error());
        return byte_array(*bytes);
    });
}

void read_local_file_bounded(CommandCall& call, const ReadBoundedArgs& args) {
    const std::string& path = args.path;
    const std::uint64_t max_bytes = args.max_bytes;
    answer_value_from_blocking_job(call, [&]() -> Result<json::Value, std::string> {
        auto read = files::read_regular_file_bounded(path, max_bytes);
        if (!read) return fail(read.error());
        json::Object out;
        out.append_new("bytes", byte_array(read->bytes));
        out.append_new("truncated", read->truncated);
        return json::Value(std::move(out));
    });
}

void read_file_custom(CommandCall& call, const PathArgs& args) {
    const std::string& path = args.path;
    answer_value_from_blocking_job(call, [&]() -> Result<json::Value, std::string> {
        auto bytes = files::read_regular_file(path);
        if (!bytes) return fail(bytes.error());
        if (!text::is_valid_utf8(*bytes)) return fail(std::string("stream did not contain valid UTF-8"));
        return json::Value(std::move(*bytes));
    });
}

void write_file(CommandCall& call, const WriteFileArgs& args) {
    const std::string& path = args.path;
    const std::string& contents = args.contents;
    answer_value_from_blocking_job(call, [&]() -> Result<json::Value, std::string> {
        if (auto written = files::write_file_direct(path, contents); !written) return fail(written.error());
        return json::Value();
    });
}

void write_patch_file(CommandCall& call, const WriteFileArgs& args) {
    const std::string& path = args.path;
    const std::string& contents = args.contents;
    answer_value_from_blocking_job(call, [&]() -> Result<json::Value, std::string> {
        if (auto written = files::write_patch_file(path, contents); !written) return fail(written.error());
        return json::Value();
    });
}

void rename_file(CommandCall& call, const SourceTargetArgs& args) {
    const std::string& source = args.source_path;
    const std::string& target = args.target_path;
    answer_value_from_blocking_job(call, [&]() -> Result<json::Value, std::string> {
        if (auto renamed = files::rename_replacing(source, target); !renamed) return fail(renamed.error());
        return json::Value();
    });
}

void get_symlink_info(CommandCall& call, const PathArgs& args) {
    const std::string& path = args.path;
    answer_value_from_blocking_job(call, [&]() -> Result<json::Value, std::string> {
        auto info = files::link_info(path);
        if (!info) return fail(info.error());
        json::Object out;
        out.append_new("is_symlink", info->is_symlink);
        out.append_new("target", info->target ? json::Value(text::decode_utf8_lossy(*info->target)) : json::Value());
        out.append_new("is_dir", info->is_dir);
        return json::Value(std::move(out));
    });
}

}  // namespace

void add_host_file_commands(UiCommandSurface& surface) {
    surface.add_body("read_local_file", &read_local_file);
    surface.add_body("read_local_file_bounded", &read_local_file_bounded);
    surface.add_body("read_file_custom", &read_file_custom);
    surface.add_body("write_file", &write_file);
    surface.add_body("write_patch_file", &write_patch_file);
    surface.add_body("rename_file", &rename_file);
    surface.add_body("get_symlink_info", &get_symlink_info);
}

}  // namespace ombly::desktop
