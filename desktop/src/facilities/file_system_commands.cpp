#include "facilities/file_system_commands.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "context/glob_pattern.h"
#include "facilities/facility_arguments.h"
#include "json/writer.h"
#include "platform/files/file_status.h"
#include "platform/process/system_text.h"

namespace ombly::desktop {

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kReadLimit = 32u * 1024 * 1024;

bool path_matches(std::string_view pattern, std::string_view path) {
    auto compiled = GlobPattern::compile(pattern);
    return compiled && compiled->matches(path);
}

bool option(const gui::Invocation& call, std::string_view key) {
    const json::Value* options = call.args.find("options");
    const json::Value* value = options ? options->find(key) : nullptr;
    return value && value->is_bool() && value->as_bool();
}

// The absolute, normalised path of the argument when the call's scope admits it. Every
// command hands the path to std::filesystem, which gives the system the text up to a NUL: the
// platform's check refuses such a text here, before the scope judges a path that is not the
// one the system would use.
std::optional<fs::path> admitted(const AccessAuthority& authority, const gui::Invocation& call, std::string_view key) {
    const std::string text = facility_text_argument(call.args, key);
    const fs::path path = fs::path(text).lexically_normal();
    if (text.empty() || !platform::check_system_text(text) || !path.is_absolute() ||
        !scope_admits(authority.check(call.command, call.caller), "path", path.string(), &path_matches)) {
        call.responder.reject_message("forbidden path: " + text);
        return std::nullopt;
    }
    return path;
}

void answer(const gui::Invocation& call, const json::Value& value) {
    auto text = json::write(value);
    if (!text) return call.responder.reject_message(text.error().description);
    call.responder.resolve(std::move(*text));
}

void answer_error(const gui::Invocation& call, const fs::path& path, const std::error_code& error) {
    call.responder.reject_message(path.string() + ": " + error.message() + " (os error " +
                                  std::to_string(error.value()) + ")");
}

Result<std::string, std::error_code> read_bounded(const fs::path& path) {
    std::error_code error;
    const auto size = fs::file_size(path, error);
    if (error) return fail(error);
    if (size > kReadLimit) return fail(std::make_error_code(std::errc::file_too_large));
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(std::error_code(errno, std::generic_category()));
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Writes through a staging file beside the target, then renames it over the target.
std::error_code write_atomically(const fs::path& path, std::string_view bytes) {
    const fs::path staging = path.string() + ".ombly-tmp";
    {
        std::ofstream out(staging, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) return std::error_code(errno ? errno : EIO, std::generic_category());
    }
    std::error_code error;
    fs::rename(staging, path, error);
    if (error) fs::remove(staging, error);
    return error;
}

using Body = void (*)(const gui::Invocation&, const AccessAuthority&);

void exists(const gui::Invocation& call, const AccessAuthority& authority) {
    auto path = admitted(authority, call, "path");
    if (!path) return;
    std::error_code error;
    answer(call, json::Value(fs::exists(fs::symlink_status(*path, error))));
}

void read_text_file(const gui::Invocation& call, const AccessAuthority& authority) {
    auto path = admitted(authority, call, "path");
    if (!path) return;
    auto text = read_bounded(*path);
    if (!text) return answer_error(call, *path, text.error());
    answer(call, json::Value(std::move(*text)));
}

void read_file(const gui::Invocation& call, const AccessAuthority& authority) {
    auto path = admitted(authority, call, "path");
    if (!path) return;
    auto bytes = read_bounded(*path);
    if (!bytes) return answer_error(call, *path, bytes.error());
    json::Array out;
    out.reserve(bytes->size());
    for (unsigned char b : *bytes) out.emplace_back(static_cast<std::uint64_t>(b));
    answer(call, json::Value(std::move(out)));
}

void write_text_file(const gui::Invocation& call, const AccessAuthority& authority) {
    auto path = admitted(authority, call, "path");
    if (!path) return;
    if (auto error = write_atomically(*path, facility_text_argument(call.args, "data"))) return answer_error(call, *path, error);
    call.responder.resolve("null");
}

void write_file(const gui::Invocation& call, const AccessAuthority& authority) {
    auto path = admitted(authority, call, "path");
    if (!path) return;
    std::string bytes;
    const json::Value* data = call.args.find("data");
    if (!data || !data->is_array()) return call.responder.reject_message("write_file needs `data` as an array of bytes");
    for (const json::Value& b : data->as_array()) {
        if (b.kind() != json::Kind::Uint || b.as_uint() > 255)
            return call.responder.reject_message("write_file needs `data` as an array of bytes");
        bytes.push_back(static_cast<char>(b.as_uint()));
    }
    if (auto error = write_atomically(*path, bytes)) return answer_error(call, *path, error);
    call.responder.resolve("null");
}

void mkdir(const gui::Invocation& call, const AccessAuthority& authority) {
    auto path = admitted(authority, call, "path");
    if (!path) return;
    std::error_code error;
    if (option(call, "recursive"))
        fs::create_directories(*path, error);
    else
        fs::create_directory(*path, error);
    if (error) return answer_error(call, *path, error);
    call.responder.resolve("null");
}

void remove(const gui::Invocation& call, const AccessAuthority& authority) {
    auto path = admitted(authority, call, "path");
    if (!path) return;
    std::error_code error;
    if (option(call, "recursive"))
        fs::remove_all(*path, error);
    else if (!fs::remove(*path, error) && !error)
        error = std::make_error_code(std::errc::no_such_file_or_directory);
    if (error) return answer_error(call, *path, error);
    call.responder.resolve("null");
}

json::Value entry_kind(const fs::file_status& status, std::string name) {
    json::Object out;
    out.append_new("name", std::move(name));
    out.append_new("isDirectory", fs::is_directory(status));
    out.append_new("isFile", fs::is_regular_file(status));
    out.append_new("isSymlink", fs::is_symlink(status));
    return json::Value(std::move(out));
}

void read_dir(const gui::Invocation& call, const AccessAuthority& authority) {
    auto path = admitted(authority, call, "path");
    if (!path) return;
    std::error_code error;
    json::Array out;
    for (fs::directory_iterator it(*path, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        out.push_back(entry_kind(it->symlink_status(ignored), it->path().filename().string()));
    }
    if (error) return answer_error(call, *path, error);
    answer(call, json::Value(std::move(out)));
}

void stat(const gui::Invocation& call, const AccessAuthority& authority) {
    auto path = admitted(authority, call, "path");
    if (!path) return;
    const auto status = platform::files::link_status(path->string());
    if (!status) return answer_error(call, *path, std::error_code(platform::error_number(status.error()), std::generic_category()));
    json::Object out;
    out.append_new("size", status->size);
    out.append_new("isFile", status->is_file());
    out.append_new("isDirectory", status->is_directory());
    out.append_new("isSymlink", status->is_symlink());
    out.append_new("mtime", status->modified_ms());
    answer(call, json::Value(std::move(out)));
}

void copy_file(const gui::Invocation& call, const AccessAuthority& authority) {
    auto from = admitted(authority, call, "fromPath");
    if (!from) return;
    auto to = admitted(authority, call, "toPath");
    if (!to) return;
    std::error_code error;
    fs::copy_file(*from, *to, fs::copy_options::overwrite_existing, error);
    if (error) return answer_error(call, *from, error);
    call.responder.resolve("null");
}

}  // namespace

void register_file_system_commands(gui::Application& app, std::shared_ptr<const AccessAuthority> authority) {
    struct Row {
        const char* name;
        Body body;
    };
    static constexpr Row kRows[] = {
        {"exists", &exists},   {"read_text_file", &read_text_file}, {"read_file", &read_file},
        {"write_text_file", &write_text_file}, {"write_file", &write_file}, {"mkdir", &mkdir},
        {"remove", &remove},   {"read_dir", &read_dir}, {"stat", &stat}, {"copy_file", &copy_file},
    };
    gui::Application* a = &app;
    for (const Row& row : kRows) {
        Body body = row.body;
        // File work runs on a worker, never on the window's thread.
        app.register_plugin_command(std::string("plugin:fs|") + row.name, [a, authority, body](gui::Invocation& call) {
            a->spawn([authority, body, call]() { body(call, *authority); });
        });
    }
}

}  // namespace ombly::desktop
