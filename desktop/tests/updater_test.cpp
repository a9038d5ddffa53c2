// The updater against a loopback HTTPS feed signed with a test key.
#include <gtest/gtest.h>
#include <libsoup/soup.h>
#include <sodium.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <thread>

#include "facilities/updater.h"
#include "platform/encoding/base64.h"
#include "platform/gui/minisign.h"

namespace ombly::desktop {
namespace {

namespace fs = std::filesystem;
using platform::encoding::decode_base64;
using platform::encoding::encode_base64;

struct TestKey {
    std::array<unsigned char, 32> pk{};
    std::array<unsigned char, 64> sk{};
    std::array<unsigned char, 8> id{};

    TestKey() {
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(pk.data(), sk.data());
        randombytes_buf(id.data(), id.size());
    }
    // The setting's form: Base64 of the whole public-key file.
    std::string public_key_setting() const {
        std::string raw = "Ed" + std::string(reinterpret_cast<const char*>(id.data()), 8) +
                          std::string(reinterpret_cast<const char*>(pk.data()), 32);
        return encode_base64("untrusted comment: minisign public key\n" + encode_base64(raw) + "\n");
    }
    std::string sign(const std::string& message, const std::string& trusted, bool prehash = true) const {
        unsigned char signature[64];
        if (prehash) {
            unsigned char digest[64];
            crypto_generichash(digest, 64, reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                               nullptr, 0);
            crypto_sign_detached(signature, nullptr, digest, 64, sk.data());
        } else {
            crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(message.data()),
                                 message.size(), sk.data());
        }
        const std::string sig(reinterpret_cast<const char*>(signature), 64);
        unsigned char global[64];
        const std::string signed_comment = sig + trusted;
        crypto_sign_detached(global, nullptr, reinterpret_cast<const unsigned char*>(signed_comment.data()),
                             signed_comment.size(), sk.data());
        const std::string line = (prehash ? "ED" : "Ed") + std::string(reinterpret_cast<const char*>(id.data()), 8) + sig;
        return encode_base64("untrusted comment: signature from test key\n" + encode_base64(line) +
                             "\ntrusted comment: " + trusted + "\n" +
                             encode_base64(std::string(reinterpret_cast<const char*>(global), 64)) + "\n");
    }
};

// An HTTPS server on the loopback interface with a throwaway self-signed certificate.
class LoopbackHttps {
public:
    explicit LoopbackHttps(const fs::path& folder) : cert_(folder / "cert.pem") {
        const fs::path key = folder / "key.pem";
        const std::string command = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 1 "
                                    "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
                                    key.string() + "' -out '" + cert_.string() + "' 2>/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::promise<int> ready;
        auto port = ready.get_future();
        thread_ = std::thread([this, key, &ready] {
            context_ = g_main_context_new();
            g_main_context_push_thread_default(context_);
            loop_ = g_main_loop_new(context_, FALSE);
            GError* error = nullptr;
            GTlsCertificate* certificate = g_tls_certificate_new_from_files(cert_.c_str(), key.c_str(), &error);
            SoupServer* server = soup_server_new("tls-certificate", certificate, nullptr);
            soup_server_add_handler(server, nullptr, &LoopbackHttps::serve, this, nullptr);
            soup_server_listen_local(server, 0, static_cast<SoupServerListenOptions>(SOUP_SERVER_LISTEN_HTTPS |
                                                                                     SOUP_SERVER_LISTEN_IPV4_ONLY),
                                     &error);
            GSList* uris = soup_server_get_uris(server);
            ready.set_value(uris ? g_uri_get_port(static_cast<GUri*>(uris->data)) : 0);
            g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
            g_main_loop_run(loop_);
            g_object_unref(server);
            if (certificate) g_object_unref(certificate);
            g_main_loop_unref(loop_);
            g_main_context_pop_thread_default(context_);
            g_main_context_unref(context_);
        });
        port_ = port.get();
    }
    ~LoopbackHttps() {
        g_main_context_invoke(context_, [](gpointer loop) -> gboolean {
            g_main_loop_quit(static_cast<GMainLoop*>(loop));
            return G_SOURCE_REMOVE;
        }, loop_);
        thread_.join();
    }
    void route(const std::string& path, std::string body) {
        std::lock_guard lock(mutex_);
        routes_[path] = std::move(body);
    }
    std::string url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port_) + path; }
    const fs::path& certificate() const { return cert_; }

private:
    static void serve(SoupServer*, SoupServerMessage* message, const char* path, GHashTable*, gpointer data) {
        auto* self = static_cast<LoopbackHttps*>(data);
        std::lock_guard lock(self->mutex_);
        auto it = self->routes_.find(path);
        if (it == self->routes_.end()) {
            soup_server_message_set_status(message, 404, nullptr);
            return;
        }
        soup_server_message_set_status(message, 200, nullptr);
        soup_server_message_set_response(message, "application/octet-stream", SOUP_MEMORY_COPY, it->second.data(),
                                         it->second.size());
    }

    fs::path cert_;
    std::thread thread_;
    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    int port_ = 0;
    std::mutex mutex_;
    std::map<std::string, std::string> routes_;
};

class UpdaterTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ombly-updater-test-XXXXXX";
        root = mkdtemp(pattern);
        server.emplace(root);
        config.endpoints = {server->url("/latest.json")};
        config.public_key = key.public_key_setting();
        config.current = *parse_semver("0.6.7");
        config.extra_ca_file = server->certificate().string();
    }
    void TearDown() override {
        server.reset();
        fs::remove_all(root);
    }
    void publish(const std::string& version, const std::string& package, const std::string& signature) {
        server->route("/pkg.tar.gz", package);
        server->route("/latest.json", R"({"version":")" + version + R"(","notes":"n","platforms":{"linux-x86_64":{"url":")" +
                                          server->url("/pkg.tar.gz") + R"(","signature":")" + signature + R"("}}})");
    }
    fs::path root;
    TestKey key;
    std::optional<LoopbackHttps> server;
    UpdaterConfig config;
};

TEST_F(UpdaterTest, DownloadsANewerSignedPackage) {
    const std::string package = "the new program";
    publish("0.7.0", package, key.sign(package, "timestamp:1 file:pkg.tar.gz"));
    auto candidate = check_for_update(config);
    ASSERT_TRUE(candidate) << candidate.error();
    ASSERT_TRUE(candidate->has_value());
    EXPECT_EQ((*candidate)->version, "0.7.0");
    const fs::path destination = root / "updates/pkg.tar.gz";
    auto downloaded = download_update(config, **candidate, destination);
    ASSERT_TRUE(downloaded) << downloaded.error();
    std::ifstream in(destination);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), package);
}

TEST_F(UpdaterTest, NothingNewerMeansNoUpdate) {
    publish("0.6.7", "x", key.sign("x", "t"));
    auto candidate = check_for_update(config);
    ASSERT_TRUE(candidate) << candidate.error();
    EXPECT_FALSE(candidate->has_value());
}

TEST_F(UpdaterTest, RefusesBeforeWritingAnything) {
    const fs::path destination = root / "updates/pkg.tar.gz";
    struct Case {
        const char* name;
        std::string signature;
        std::string package;
    };
    TestKey other;
    std::string wrong_comment = key.sign("good", "timestamp:1");
    {
        // Same signature, another trusted comment: the global signature no longer matches.
        auto text = *decode_base64(wrong_comment);
        text.replace(text.find("timestamp:1"), 11, "timestamp:2");
        wrong_comment = encode_base64(text);
    }
    const Case cases[] = {
        {"tampered package", key.sign("good", "t"), "evil"},
        {"other key", other.sign("good", "t"), "good"},
        {"changed trusted comment", wrong_comment, "good"},
        {"garbage signature", "not a signature", "good"},
    };
    for (const Case& c : cases) {
        publish("1.0.0", c.package, c.signature);
        auto candidate = check_for_update(config);
        ASSERT_TRUE(candidate && candidate->has_value()) << c.name;
        EXPECT_FALSE(download_update(config, **candidate, destination)) << c.name;
        EXPECT_FALSE(fs::exists(destination)) << c.name;
        EXPECT_FALSE(fs::exists(destination.string() + ".part")) << c.name;
    }
    // An unprehashed signature of the right key is fine.
    publish("1.0.0", "good", key.sign("good", "t", false));
    auto candidate = check_for_update(config);
    ASSERT_TRUE(candidate && candidate->has_value());
    EXPECT_TRUE(download_update(config, **candidate, destination));
}

TEST_F(UpdaterTest, SpeaksOnlyHttpsToTrustedServers) {
    publish("0.7.0", "x", key.sign("x", "t"));
    UpdaterConfig plain = config;
    plain.endpoints = {"http://127.0.0.1:1/latest.json"};
    EXPECT_FALSE(check_for_update(plain));
    UpdaterConfig untrusted = config;
    untrusted.extra_ca_file.clear();
    auto refused = check_for_update(untrusted);
    ASSERT_FALSE(refused);
}

TEST(Minisign, TheShippedKeySettingParses) {
    auto key = gui::parse_minisign_public_key(
        "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgRDFFNUY3NjVENzdERDc1QgpSV1JiMTMzWFpmZmwwUWNTZCthRjkveENO"
        "U0lDSEJoeE1ycnBkdkVZa1NaQm96ci9ZWk02blJhbwo=");
    EXPECT_TRUE(key) << key.error();
    EXPECT_FALSE(gui::parse_minisign_public_key("RWQ="));
}

}  // namespace
}  // namespace ombly::desktop

namespace ombly::desktop {
namespace {

TEST(UpdaterSettings, TheSettingsFileReplacesTheConfiguredKeyAndFeed) {
    char pattern[] = "/tmp/ombly-updater-settings-XXXXXX";
    const fs::path folder = mkdtemp(pattern);
    json::Object configured;
    configured.append_new("pubkey", "configured-key");
    configured.append_new("endpoints", json::Array{json::Value("https://feed.example/latest.json")});
    const json::Value value(std::move(configured));
    auto defaults = updater_settings(&value, folder, *parse_semver("0.6.7"));
    EXPECT_EQ(defaults.public_key, "configured-key");
    EXPECT_EQ(defaults.endpoints, (std::vector<std::string>{"https://feed.example/latest.json"}));
    std::ofstream(folder / "updater.json") << R"({"pubkey":"own-key"})";
    auto replaced = updater_settings(&value, folder, *parse_semver("0.6.7"));
    EXPECT_EQ(replaced.public_key, "own-key");
    EXPECT_EQ(replaced.endpoints, defaults.endpoints);
    fs::remove_all(folder);
}

}  // namespace
}  // namespace ombly::desktop
