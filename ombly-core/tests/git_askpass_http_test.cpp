// Askpass end to end: real Git clones from a loopback HTTP server (git http-backend behind a
// small server that demands Basic authentication); the credentials come from the user's
// answers through git.authRespond, and a wrong password leads to the retry question.
#include <array>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "build_paths.h"
#include "core_fixture.h"
#include "authentication/askpass_endpoint.h"
#include "authentication/authentication_registry.h"
#include "git/authentication_retry.h"
#include "git_host/git_executable.h"
#include "git_test_support.h"
#include "json/reader.h"
#include "platform/net/stream_socket.h"
#include "platform/process/unique_fd.h"
#include "runtime/core_entry.h"

namespace ombly::git {
namespace {

using namespace git_test;
using namespace std::chrono_literals;

constexpr std::string_view kAuthorization = "Basic dXNlcjpzZWNyZXQtcHc=";  // user:secret-pw

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Serves one repository root over HTTP/1.1, one request per connection.
class GitHttpServer {
public:
    explicit GitHttpServer(std::string root) : root_(std::move(root)) {
        if (auto listener = platform::net::listen_on_loopback()) listener_ = std::move(listener).value();
        const auto address = platform::net::local_address(listener_.get());
        if (address) port_ = std::stoi(address->substr(address->rfind(':') + 1));
        thread_ = std::thread([this] { serve(); });
    }
    ~GitHttpServer() {
        stop_ = true;
        thread_.join();
    }
    int port() const { return port_; }
    int unauthorized() const { return unauthorized_; }

private:
    void serve() {
        const auto give_up = std::chrono::steady_clock::now() + 60s;
        while (!stop_ && std::chrono::steady_clock::now() < give_up) {
            const auto ready = platform::net::wait_readable(listener_.get(), 50ms);
            if (!ready || !*ready) continue;
            auto client = platform::net::accept_connection(listener_.get());
            if (!client || !*client || !platform::net::set_blocking((*client)->get(), true)) continue;
            handle((*client)->get());
        }
    }

    static std::string read_request(int fd, std::map<std::string, std::string>& headers, std::string& line) {
        (void)platform::net::set_stream_timeouts(fd, 5s, 5s);
        std::string data;
        std::array<char, 4096> buffer{};
        std::size_t header_end;
        while ((header_end = data.find("\r\n\r\n")) == std::string::npos) {
            const auto n = platform::net::receive_some(fd, buffer);
            if (!n || !*n || **n == 0) return {};
            data.append(buffer.data(), **n);
        }
        std::size_t at = data.find("\r\n");
        line = data.substr(0, at);
        while (at < header_end) {
            const std::size_t next = data.find("\r\n", at + 2);
            const std::string header = data.substr(at + 2, next - at - 2);
            const auto colon = header.find(':');
            if (colon != std::string::npos) {
                std::string value = header.substr(colon + 1);
                value.erase(0, value.find_first_not_of(' '));
                headers[lower(header.substr(0, colon))] = value;
            }
            at = next;
        }
        std::string body = data.substr(header_end + 4);
        const std::size_t length = headers.contains("content-length") ? std::stoul(headers["content-length"]) : 0;
        while (body.size() < length) {
            const auto n = platform::net::receive_some(fd, buffer);
            if (!n || !*n || **n == 0) break;
            body.append(buffer.data(), **n);
        }
        return body;
    }

    static void send_all(int fd, std::string_view bytes) { (void)platform::net::send_all(fd, bytes, std::nullopt); }

    void handle(int fd) {
        std::map<std::string, std::string> headers;
        std::string line;
        std::string body = read_request(fd, headers, line);
        if (line.empty()) return;
        if (headers["authorization"] != kAuthorization) {
            ++unauthorized_;
            send_all(fd, "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"ombly\"\r\n"
                         "Content-Length: 0\r\nConnection: close\r\n\r\n");
            return;
        }
        const std::string method = line.substr(0, line.find(' '));
        const std::string target = line.substr(method.size() + 1, line.rfind(' ') - method.size() - 1);
        const auto question = target.find('?');
        platform::Command backend{"git", {"http-backend"}};
        backend.set_env("GIT_PROJECT_ROOT", root_).set_env("GIT_HTTP_EXPORT_ALL", "1");
        backend.set_env("REQUEST_METHOD", method).set_env("PATH_INFO", target.substr(0, question));
        backend.set_env("QUERY_STRING", question == std::string::npos ? "" : target.substr(question + 1));
        backend.set_env("REMOTE_USER", "user").set_env("REMOTE_ADDR", "127.0.0.1");
        if (headers.contains("content-type")) backend.set_env("CONTENT_TYPE", headers["content-type"]);
        if (!body.empty()) backend.set_env("CONTENT_LENGTH", std::to_string(body.size()));
        if (headers.contains("git-protocol")) backend.set_env("HTTP_GIT_PROTOCOL", headers["git-protocol"]);
        if (headers.contains("content-encoding")) backend.set_env("HTTP_CONTENT_ENCODING", headers["content-encoding"]);
        const auto cgi = platform::run_bounded(backend, std::span<const char>(body), {});
        const std::string& out = cgi.stdout_bytes;
        std::size_t split = out.find("\r\n\r\n");
        std::size_t skip = 4;
        if (split == std::string::npos) split = out.find("\n\n"), skip = 2;
        if (split == std::string::npos) return;
        std::string status = "200 OK";
        std::string response_headers;
        std::size_t at = 0;
        while (at < split) {
            std::size_t end = out.find('\n', at);
            if (end == std::string::npos || end > split) end = split;
            std::string header = out.substr(at, end - at);
            if (!header.empty() && header.back() == '\r') header.pop_back();
            if (lower(header).starts_with("status:")) {
                status = header.substr(header.find(':') + 2);
            } else if (!header.empty()) {
                response_headers += header + "\r\n";
            }
            at = end + 1;
        }
        const std::string payload = out.substr(split + skip);
        send_all(fd, "HTTP/1.1 " + status + "\r\n" + response_headers + "Content-Length: " +
                         std::to_string(payload.size()) + "\r\nConnection: close\r\n\r\n" + payload);
    }

    std::string root_;
    platform::UniqueFd listener_;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> unauthorized_{0};
    std::thread thread_;
};

// Plays the user interface: answers each prompt through git.authRespond from another thread.
class User {
public:
    User(Core& core, EventLog& log, std::vector<std::string> passwords)
        : core_(core), passwords_(std::move(passwords)) {
        log.on_event = [this](const std::string& event) {
            if (event.find("\"type\":\"authentication\"") == std::string::npos) return;
            auto parsed = json::parse(event, {});
            const std::string id = parsed->find("requestId")->as_string();
            const std::string prompt = parsed->find("prompt")->as_string();
            std::string answer;
            if (parsed->find("retry")) {
                answer = "retry";
            } else if (prompt.starts_with("Username")) {
                answer = "user";
            } else {
                answer = passwords_.at(std::min(next_password_++, passwords_.size() - 1));
            }
            threads_.emplace_back([this, id, answer] {
                const std::string reply =
                    core_.handle(R"({"id":"r","command":"git.authRespond","payload":{"requestId":")" + id +
                                 R"(","answer":")" + answer + R"("}})");
                std::lock_guard lock(mutex_);
                replies_.push_back(reply);
            });
        };
    }
    ~User() { join(); }
    void join() {
        for (auto& thread : threads_) thread.join();
        threads_.clear();
    }
    std::vector<std::string> replies() {
        std::lock_guard lock(mutex_);
        return replies_;
    }

private:
    Core& core_;
    std::vector<std::string> passwords_;
    std::size_t next_password_ = 0;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::vector<std::string> replies_;
};

class AskpassHttp : public ::testing::Test {
protected:
    void SetUp() override {
        authentication::set_askpass_program(OMBLY_GIT_ASKPASS);
        fs::create_directories(root_.path() / "source");
        make_repository((root_.path() / "source").string());
        git_test::run_real_git(root_.str(), {"clone", "-q", "--bare", "source", "repo.git"});
        const auto git_path = git_host::find_git_executable(std::nullopt);
        ASSERT_TRUE(git_path);
        git::GitExecutionOptions options;
        options.executable = *git_path;
        options.interactive = true;
        options.use_credential_helper = false;
        test.context.git_policy = options;
    }

    CoreResult<GitOutput> clone(int port) {
        const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/repo.git";
        return run_git_with_authentication_retry(test.context, work_.str(), {"clone", url, "cloned"}, std::nullopt,
                                                 false,
                                                 {{"HOME", work_.str()},
                                                  {"GIT_CONFIG_NOSYSTEM", "1"},
                                                  {"XDG_CONFIG_HOME", work_.str()},
                                                  {"no_proxy", "*"},
                                                  {"NO_PROXY", "*"}});
    }

    testing_support::TestCore test;
    TempDir root_;
    TempDir work_;
};

TEST_F(AskpassHttp, CloneWithCredentialsAnsweredInTheIde) {
    GitHttpServer server(root_.str());
    EventLog log;
    BoundEvents bound(test.context, log);
    User user(test.core, log, {"secret-pw"});
    const auto output = clone(server.port());
    user.join();
    ASSERT_TRUE(output) << output.error().message;
    EXPECT_EQ(output->exit_code, 0) << output->stderr_text;
    EXPECT_TRUE(fs::exists(work_.path() / "cloned" / "a.txt"));

    const auto prompts = log.of_type("authentication");
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_NE(prompts[0].find(R"("prompt":"Username for 'http://127.0.0.1:)"), std::string::npos);
    EXPECT_NE(prompts[0].find(R"("secret":false,"attempt":1)"), std::string::npos);
    EXPECT_NE(prompts[1].find(R"("prompt":"Password for 'http://redacted@127.0.0.1:)"), std::string::npos);
    EXPECT_NE(prompts[1].find(R"("secret":true)"), std::string::npos);
    for (const std::string& reply : user.replies()) EXPECT_EQ(reply, R"({"id":"r","ok":true,"data":{"accepted":true}})");
    for (const std::string& event : log.events) EXPECT_EQ(event.find("secret-pw"), std::string::npos) << event;
    EXPECT_EQ(test.core.authentication().open_request_count(), 0u);
}

TEST_F(AskpassHttp, AWrongPasswordLeadsToTheRetryQuestion) {
    GitHttpServer server(root_.str());
    EventLog log;
    BoundEvents bound(test.context, log);
    User user(test.core, log, {"wrong", "secret-pw"});
    const auto output = clone(server.port());
    user.join();
    ASSERT_TRUE(output) << output.error().message;
    EXPECT_EQ(output->exit_code, 0) << output->stderr_text;
    const auto questions = log.of_type("authentication");
    int retries = 0;
    for (const auto& event : questions) retries += event.find("\"retry\":true") != std::string::npos;
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(log.of_type("started").size(), 2u);
    EXPECT_TRUE(fs::exists(work_.path() / "cloned" / "a.txt"));
}

}  // namespace
}  // namespace ombly::git
