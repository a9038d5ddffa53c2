#include <gtest/gtest.h>

#include <string>

#include "json/writer.h"
#include "remote/wire/connection_results.h"
#include "remote/wire/launch_encodings.h"

namespace ombly {
namespace {

std::string text(const json::Value& value) {
    auto written = json::write(value);
    EXPECT_TRUE(written.ok());
    return written.ok() ? *written : std::string();
}

TEST(AnswersRemoteConnection, ProbeAndConnectResults) {
    EXPECT_EQ(text(remote::encode_remote_probe_result({remote::RemoteConnectionStatus::Unreachable, std::nullopt, "timeout"})),
              R"({"status":"unreachable","host":null,"diagnostics":"timeout"})");
    remote::RemoteHostSystemInfo host{.system = "linux", .machine = "x86_64", .home_directory = "/home/u",
                                      .details = {.host_name = "box", .cpu_count = 8, .memory_bytes = 17179869184ull}};
    EXPECT_EQ(text(remote::encode_remote_probe_result({remote::RemoteConnectionStatus::Connected, host, ""})),
              R"({"status":"connected","host":{"system":"linux","machine":"x86_64","homeDirectory":"/home/u","serverTarget":null,)"
              R"("details":{"hostName":"box","operatingSystem":null,"kernel":null,"cpuCount":8,"memoryBytes":17179869184,)"
              R"("diskTotalBytes":null,"diskAvailableBytes":null,"uptimeSeconds":null}},"diagnostics":""})");
    EXPECT_EQ(text(remote::encode_remote_connect_result({remote::RemoteConnectionStatus::HostKeyRejected, std::nullopt,
                                                         std::nullopt, "Host key changed"})),
              R"({"status":"hostKeyRejected","session":null,"host":null,"diagnostics":"Host key changed"})");
    remote::RemoteConnectResult connected{.status = remote::RemoteConnectionStatus::Connected,
                                          .session = remote::RemoteSessionSummary{"s1", true, "box"},
                                          .diagnostics = "ok"};
    EXPECT_EQ(text(remote::encode_remote_connect_result(connected)),
              R"({"status":"connected","session":{"id":"s1","uploaded":true,"hostName":"box","userName":null,)"
              R"("homeDirectory":null},"host":null,"diagnostics":"ok"})");
}

TEST(AnswersRemoteConnection, StatusTokens) {
    const std::pair<remote::RemoteConnectionStatus, const char*> cases[] = {
        {remote::RemoteConnectionStatus::UnsupportedPlatform, "unsupportedPlatform"},
        {remote::RemoteConnectionStatus::AuthenticationFailed, "authenticationFailed"},
        {remote::RemoteConnectionStatus::Failed, "failed"},
    };
    for (const auto& [status, token] : cases) {
        EXPECT_EQ(text(remote::encode_remote_probe_result({status, std::nullopt, ""})),
                  std::string(R"({"status":")") + token + R"(","host":null,"diagnostics":""})");
    }
}

TEST(AnswersRemoteConnection, ProxyPolicyAndEnvironment) {
    EXPECT_EQ(text(encode_proxy_policy_response({})),
              R"({"policy":"system","proxyType":"http","host":"","port":0,"username":"","password":"","exclusions":[],"configured":false})");
    ProxyPolicyResponse custom{ProxyPolicyMode::Custom, ProxyType::Socks5, "proxy.local", 65535, "me",
                               "p\"w", {"localhost", "*.corp"}, true};
    EXPECT_EQ(text(encode_proxy_policy_response(custom)),
              R"({"policy":"custom","proxyType":"socks5","host":"proxy.local","port":65535,"username":"me","password":"p\"w",)"
              R"("exclusions":["localhost","*.corp"],"configured":true})");
    EXPECT_EQ(text(encode_environment({})), R"({"environment":{}})");
    EXPECT_EQ(text(encode_environment({{"PATH", "/bin"}, {"JAVA_HOME", "/jdk"}, {"a", "1"}})),
              R"({"environment":{"JAVA_HOME":"/jdk","PATH":"/bin","a":"1"}})");
}

TEST(AnswersRemoteConnection, SpawnParams) {
    EXPECT_EQ(text(json::Value(remote::spawn_params_object({.process_id = 18446744073709551615ull, .argv = {"git", "log"}}))),
              R"({"processId":18446744073709551615,"argv":["git","log"],"cwd":null,"environment":"server","env":{},"pipeStdin":false})");
    remote::SpawnParams login{.process_id = 2, .argv = {"java"}, .cwd = "/w", .environment = remote::SpawnEnvironment::Login,
                              .env = {{"PATH", "/bin"}, {"JAVA_HOME", "/jdk"}}, .pipe_stdin = true};
    EXPECT_EQ(text(json::Value(remote::spawn_params_object(login))),
              R"({"processId":2,"argv":["java"],"cwd":"/w","environment":"login","env":{"JAVA_HOME":"/jdk","PATH":"/bin"},"pipeStdin":true})");
}

}  // namespace
}  // namespace ombly
