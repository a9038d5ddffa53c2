// The secret commands' rules over an in-memory store, and the keyring backend itself when the
// test runs inside a private keyring session (see run_with_keyring).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <map>

#include "platform/secrets/secure_secrets.h"

#include "base/text/utf16.h"

namespace ombly::platform::secrets {
namespace {

class MemoryStore final : public SecretStore {
public:
    Result<std::optional<SecretText>, SecretError> read(const std::string& service, const std::string& account) override {
        if (failure) return fail(*failure);
        auto it = entries.find({service, account});
        if (it == entries.end()) return std::optional<SecretText>();
        if (it->second == "\xFF") return fail(SecretError{SecretErrorKind::BadEncoding, ""});
        return std::optional<SecretText>(SecretText(it->second));
    }
    Result<Ok, SecretError> write(const std::string& service, const std::string& account, const std::string& value) override {
        if (failure) return fail(*failure);
        entries[{service, account}] = value;
        return Ok{};
    }
    Result<Ok, SecretError> remove(const std::string& service, const std::string& account) override {
        if (failure) return fail(*failure);
        entries.erase({service, account});
        return Ok{};
    }
    std::map<std::pair<std::string, std::string>, std::string> entries;
    std::optional<SecretError> failure;
};

const std::string kService = "app.ombly.test";

TEST(SecureSecrets, KeysAreCheckedButNotTrimmed) {
    MemoryStore store;
    for (const char* blank : {"", "   ", "\t\u3000"}) {
        EXPECT_EQ(get_secure_secret(store, kService, blank).error(), "Secure storage key cannot be empty");
        EXPECT_EQ(store_secure_secret(store, kService, blank, "v").error(), "Secure storage key cannot be empty");
        EXPECT_EQ(remove_secure_secret(store, kService, blank).error(), "Secure storage key cannot be empty");
    }
    ASSERT_TRUE(store_secure_secret(store, kService, "k", "plain"));
    ASSERT_TRUE(store_secure_secret(store, kService, " k ", "spaced"));
    EXPECT_EQ((*get_secure_secret(store, kService, "k"))->view(), "plain");
    EXPECT_EQ((*get_secure_secret(store, kService, " k "))->view(), "spaced");
    EXPECT_EQ(store_secure_secret(store, kService, std::string(514, 'k'), "v").error(),
              "Failed to initialize secure storage entry: Attribute 'user' is longer than platform limit of 513 chars");
    EXPECT_TRUE(store_secure_secret(store, kService, std::string(513, 'k'), "v"));
}

TEST(SecureSecrets, ValuesAreLimitedInUtf16Units) {
    MemoryStore store;
    EXPECT_TRUE(store_secure_secret(store, kService, "k", std::string(1280, 'a')));
    EXPECT_EQ(store_secure_secret(store, kService, "k", std::string(1281, 'a')).error(),
              "Failed to store secret: Attribute 'password encoded as UTF-16' is longer than platform limit of 2560 chars");
    std::string astral;
    for (int i = 0; i < 640; ++i) astral += "\U0001F600";
    EXPECT_EQ(ombly::text::utf16_length_lossy(astral), 1280u);
    EXPECT_TRUE(store_secure_secret(store, kService, "k", astral));
    EXPECT_FALSE(store_secure_secret(store, kService, "k", astral + "a"));
}

TEST(SecureSecrets, MissingEntriesAndStoreFailures) {
    MemoryStore store;
    auto missing = get_secure_secret(store, kService, "never");
    ASSERT_TRUE(missing);
    EXPECT_FALSE(*missing);
    EXPECT_TRUE(remove_secure_secret(store, kService, "never"));
    ASSERT_TRUE(store_secure_secret(store, kService, "empty", ""));
    EXPECT_EQ((*get_secure_secret(store, kService, "empty"))->view(), "");
    store.entries[{kService, "bad"}] = "\xFF";
    EXPECT_EQ(get_secure_secret(store, kService, "bad").error(), "Failed to read secret: Data is not UTF-8 encoded");
    store.failure = SecretError{SecretErrorKind::NoSession, "no bus"};
    EXPECT_EQ(store_secure_secret(store, kService, "k", "secret-value").error(),
              "Failed to store secret: Couldn't access platform secure storage: no bus");
    store.failure = SecretError{SecretErrorKind::Other, "locked"};
    EXPECT_EQ(remove_secure_secret(store, kService, "k").error(),
              "Failed to remove secret: Platform secure storage failure: locked");
}

TEST(SecureSecrets, SecretTextWipesWhatItLeaves) {
    std::string text = "hunter2";
    wipe_string(text);
    EXPECT_TRUE(text.empty());
    SecretText first("value");
    SecretText second(std::move(first));
    EXPECT_EQ(second.view(), "value");
    EXPECT_TRUE(first.view().empty());  // NOLINT: moved-from is wiped on purpose
}

TEST(SecretsKeyring, StoresReadsReplacesAndRemovesInARealKeyring) {
    if (!std::getenv("OMBLY_KEYRING_TEST"))
        GTEST_SKIP() << "needs a private keyring session: platform/tests/run_with_keyring (ctest: ombly_platform_keyring)";
    auto store = make_keyring_store();
    const std::string service = "app.ombly.test." + std::to_string(::getpid());
    ASSERT_TRUE(store_secure_secret(*store, service, "token", "first"));
    ASSERT_TRUE(store_secure_secret(*store, service, "token", "second \u00e9\U0001F600"));
    auto read = get_secure_secret(*store, service, "token");
    ASSERT_TRUE(read) << read.error();
    ASSERT_TRUE(*read);
    EXPECT_EQ((*read)->view(), "second \u00e9\U0001F600");
    EXPECT_FALSE(*get_secure_secret(*store, service, " token "));
    ASSERT_TRUE(remove_secure_secret(*store, service, "token"));
    EXPECT_FALSE(*get_secure_secret(*store, service, "token"));
    EXPECT_TRUE(remove_secure_secret(*store, service, "token"));
}

}  // namespace
}  // namespace ombly::platform::secrets
