// The shelf store of `saved_changes_storage` on real folders: one store per canonical root,
// records written through a staging file that never replaces, and listings that fail whole
// rather than hide a bad file.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

#include "document_file/document_identity.h"
#include "json/reader.h"
#include "json/writer.h"
#include "named_pipe_support.h"
#include "platform/system/this_process.h"
#include "shelf_storage/saved_changes_storage.h"

namespace ombly::desktop {
namespace {

namespace fs = std::filesystem;

std::string id_of(char c) { return std::string(36, c); }

std::string shelf_text(const std::string& id, std::uint64_t created_at, const std::string& message = "m") {
    return R"({"version":1,"id":")" + id + R"(","message":")" + message + R"(","createdAt":)" +
           std::to_string(created_at) + R"(,"stagedPatch":"s","workingPatch":"w","paths":["a.txt"]})";
}

json::Value shelf(const std::string& id, std::uint64_t created_at, const std::string& message = "m") {
    return *json::parse(shelf_text(id, created_at, message));
}

class ShelfStorage : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ombly-shelf-test-XXXXXX";
        dir_ = ::mkdtemp(pattern);
        app_ = dir_ / "app";
        root_ = dir_ / "root";
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    Result<json::Value, std::string> run(const std::string& operation, const json::Value* entry = nullptr,
                                         std::optional<std::string> id = std::nullopt,
                                         std::uint64_t limit = kShelfStorageLimit) {
        return run_at(root_.string(), operation, entry, std::move(id), limit);
    }
    Result<json::Value, std::string> run_at(const std::string& root, const std::string& operation,
                                            const json::Value* entry = nullptr,
                                            std::optional<std::string> id = std::nullopt,
                                            std::uint64_t limit = kShelfStorageLimit) {
        return run_shelf_storage(app_, ShelfStorageRequest{root, operation, entry, std::move(id)}, limit);
    }
    void save(const json::Value& entry) {
        auto saved = run("save", &entry);
        ASSERT_TRUE(saved) << saved.error();
        EXPECT_TRUE(saved->is_null());
    }
    std::vector<std::string> listed_ids(const std::string& root) {
        auto listed = run_at(root, "list");
        EXPECT_TRUE(listed) << listed.error();
        std::vector<std::string> ids;
        if (listed)
            for (const json::Value& record : listed->as_array()) ids.push_back(record.find("id")->as_string());
        return ids;
    }
    std::vector<std::string> listed_ids() { return listed_ids(root_.string()); }
    fs::path store() const { return app_ / "git-shelves" / project::document_identity(fs::canonical(root_).string()); }
    std::vector<std::string> store_names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(store())) names.push_back(entry.path().filename().string());
        return names;
    }
    static void write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir_;
    fs::path app_;
    fs::path root_;
};

TEST_F(ShelfStorage, ANewRootListsEmptyAndEverySpellingOfItFindsOneStore) {
    auto listed = run("list");
    ASSERT_TRUE(listed) << listed.error();
    EXPECT_EQ(*listed, json::Value(json::Array{}));
    EXPECT_TRUE(fs::is_directory(store()));

    fs::create_directory_symlink(root_, dir_ / "link");
    save(shelf(id_of('a'), 1));
    for (const fs::path& spelling : {dir_ / "link", root_ / ".", dir_ / "root" / ".." / "root"})
        EXPECT_EQ(listed_ids(spelling.string()), std::vector<std::string>{id_of('a')}) << spelling;
    EXPECT_EQ(std::distance(fs::directory_iterator(app_ / "git-shelves"), fs::directory_iterator()), 1);
}

TEST_F(ShelfStorage, RootsThatDifferOnlyInLetterCaseKeepApartShelves) {
    const fs::path upper = dir_ / "Work";
    const fs::path lower = dir_ / "work";
    fs::create_directories(upper);
    fs::create_directories(lower);
    const json::Value entry = shelf(id_of('b'), 1);
    ASSERT_TRUE(run_at(upper.string(), "save", &entry));
    EXPECT_EQ(listed_ids(upper.string()), std::vector<std::string>{id_of('b')});
    EXPECT_TRUE(listed_ids(lower.string()).empty());
}

TEST_F(ShelfStorage, ARootThatCannotBeResolvedFailsWhateverTheOperation) {
    const json::Value entry = shelf(id_of('a'), 1);
    for (const char* operation : {"list", "save", "delete", "bogus"}) {
        auto outcome = run_at((dir_ / "missing").string(), operation, &entry, id_of('a'));
        EXPECT_EQ(outcome ? std::string("(succeeded)") : outcome.error(), "No such file or directory (os error 2)")
            << operation;
    }
    // A NUL would cut the path short and name the parent folder's store instead.
    auto cut = run_at(dir_.string() + std::string(1, '\0') + "/root", "list");
    EXPECT_EQ(cut ? std::string("(succeeded)") : cut.error(), "Invalid argument (os error 22)");
    EXPECT_FALSE(fs::exists(app_));
}

TEST_F(ShelfStorage, OnlyTheThreeOperationsRunAndNamesAreExact) {
    for (const char* operation : {"List", "remove", "", "list "}) {
        auto outcome = run(operation);
        EXPECT_EQ(outcome ? std::string("(succeeded)") : outcome.error(), "Unsupported shelf storage operation")
            << operation;
    }
}

TEST_F(ShelfStorage, AStoreFolderThatCannotBeCreatedFailsWithTheSystemText) {
    fs::create_directories(app_);
    write(app_ / "git-shelves", "not a folder");
    auto listed = run("list");
    ASSERT_FALSE(listed);
    EXPECT_EQ(listed.error(), "Not a directory (os error 20)");
}

TEST_F(ShelfStorage, ARecordComesBackAsSavedWithItsOtherKeysInOrder) {
    const std::string text =
        R"({"z":{"nested":[1,"two",null]},"version":1,"message":"fix \"it\"\n","createdAt":7,"id":")" + id_of('c') +
        R"(","stagedPatch":"--- a\n+++ b\n","workingPatch":"","paths":["src/\u00e9.java"],"a":false})";
    const json::Value entry = *json::parse(text);
    save(entry);
    EXPECT_EQ(read(store() / (id_of('c') + ".json")), json::write(entry).value());
    EXPECT_EQ(store_names(), std::vector<std::string>{id_of('c') + ".json"});
    auto listed = run("list");
    ASSERT_TRUE(listed) << listed.error();
    ASSERT_EQ(listed->as_array().size(), 1u);
    EXPECT_EQ(json::write(listed->as_array()[0]).value(), json::write(entry).value());
}

TEST_F(ShelfStorage, ListsNewestFirstThenByIdInByteOrder) {
    for (const json::Value& entry : {shelf(id_of('a'), 5), shelf(id_of('b'), 9), shelf(id_of('A'), 5),
                                     shelf(id_of('0'), 0), shelf(id_of('c'), 5), shelf(id_of('f'), UINT64_MAX)})
        save(entry);
    EXPECT_EQ(listed_ids(), (std::vector<std::string>{id_of('f'), id_of('b'), id_of('A'), id_of('a'), id_of('c'),
                                                     id_of('0')}));
}

TEST_F(ShelfStorage, ListingSkipsFilesWithoutTheExactExtension) {
    save(shelf(id_of('a'), 1));
    const std::string garbage = "{ not json";
    for (const std::string& name : {std::string("notes.txt"), id_of('b') + ".JSON", id_of('b') + ".4242.tmp",
                                    std::string(".json"), std::string("json"), std::string("README")})
        write(store() / name, garbage);
    fs::create_directory(store() / "folder");
    EXPECT_EQ(listed_ids(), std::vector<std::string>{id_of('a')});
}

TEST_F(ShelfStorage, OneBadRecordFileFailsTheWholeListingAndStaysAsItWas) {
    struct Case {
        std::string name;
        std::string content;
        std::string error;
    };
    const std::string record_id = id_of('d');
    const Case cases[] = {
        {record_id + ".json", "{", "Could not read shelf: EOF while parsing an object at line 1 column 1"},
        {record_id + ".json", "", "Could not read shelf: EOF while parsing a value at line 1 column 0"},
        {record_id + ".json", R"({"version":2})", "Invalid shelf data; the saved file was retained"},
        {id_of('e') + ".json", shelf_text(record_id, 1), "Shelf identity does not match its file"},
        {id_of('D') + ".json", shelf_text(record_id, 1), "Shelf identity does not match its file"},
        {"x.json", shelf_text(record_id, 1), "Shelf identity does not match its file"},
    };
    save(shelf(id_of('a'), 1));
    for (const Case& c : cases) {
        write(store() / c.name, c.content);
        auto listed = run("list");
        EXPECT_EQ(listed ? std::string("(listed)") : listed.error(), c.error) << c.name << " " << c.content;
        EXPECT_EQ(read(store() / c.name), c.content);
        fs::remove(store() / c.name);
    }
    EXPECT_EQ(listed_ids(), std::vector<std::string>{id_of('a')});
}

TEST_F(ShelfStorage, ARecordNameThatIsNoFileFailsTheListingWithoutWaiting) {
    ASSERT_TRUE(run("list"));
    fs::create_directory(store() / (id_of('a') + ".json"));
    auto listed = run("list");
    EXPECT_EQ(listed ? std::string("(listed)") : listed.error(), "Is a directory (os error 21)");
    fs::remove(store() / (id_of('a') + ".json"));

    // Nobody writes into this pipe: reading it would wait forever.
    ASSERT_TRUE(platform::testing::make_named_pipe((store() / (id_of('b') + ".json")).string()));
    listed = run("list");
    EXPECT_EQ(listed ? std::string("(listed)") : listed.error(), "Only regular files can be read");
}

TEST_F(ShelfStorage, TheStorageLimitCountsSerializedBytesAndAcceptsAnEqualSize) {
    const json::Value entry = shelf(id_of('a'), 1, "12345");
    const std::uint64_t limit = json::write(entry).value().size();
    ASSERT_TRUE(run("save", &entry, std::nullopt, limit));
    EXPECT_TRUE(run("list", nullptr, std::nullopt, limit));

    const json::Value longer = shelf(id_of('b'), 1, "123456");
    auto refused = run("save", &longer, std::nullopt, limit);
    EXPECT_EQ(refused ? std::string("(saved)") : refused.error(), "Shelf exceeds the storage limit");
    EXPECT_EQ(store_names(), std::vector<std::string>{id_of('a') + ".json"});

    write(store() / (id_of('b') + ".json"), json::write(longer).value());
    auto listed = run("list", nullptr, std::nullopt, limit);
    EXPECT_EQ(listed ? std::string("(listed)") : listed.error(), "Saved shelf exceeds the storage limit");
    EXPECT_TRUE(run("list", nullptr, std::nullopt, limit + 1));
}

TEST_F(ShelfStorage, ASaveOfBadDataWritesNothing) {
    const json::Value null_entry;
    const json::Value wrong_version = *json::parse(R"({"version":2})");
    const json::Value escaping = shelf("../../../" + std::string(27, 'a'), 1);
    struct Case {
        const json::Value* entry;
        const char* error;
    };
    const Case cases[] = {
        {nullptr, "Missing shelf data"},
        {&null_entry, "Missing shelf data"},
        {&wrong_version, "Invalid shelf data; the saved file was retained"},
        {&escaping, "Invalid shelf identity"},
    };
    for (const Case& c : cases) {
        auto saved = run("save", c.entry);
        EXPECT_EQ(saved ? std::string("(saved)") : saved.error(), c.error);
    }
    EXPECT_TRUE(store_names().empty());
    EXPECT_FALSE(fs::exists(dir_ / (std::string(27, 'a') + ".json")));
}

TEST_F(ShelfStorage, AnExistingRecordOrNameIsNeverReplaced) {
    const json::Value first = shelf(id_of('a'), 1, "first");
    save(first);
    const std::string before = read(store() / (id_of('a') + ".json"));
    const json::Value again = shelf(id_of('a'), 2, "second");
    auto saved = run("save", &again);
    EXPECT_EQ(saved ? std::string("(saved)") : saved.error(), "Shelf already exists");
    EXPECT_EQ(read(store() / (id_of('a') + ".json")), before);

    // Anything at the record's name counts, a dangling link too.
    fs::create_symlink(dir_ / "nowhere", store() / (id_of('b') + ".json"));
    const json::Value linked = shelf(id_of('b'), 1);
    saved = run("save", &linked);
    EXPECT_EQ(saved ? std::string("(saved)") : saved.error(), "Shelf already exists");
    EXPECT_FALSE(fs::exists(dir_ / "nowhere"));
}

TEST_F(ShelfStorage, ALeftOverStagingFileOfThisProcessFailsTheSaveAndIsKept) {
    ASSERT_TRUE(run("list"));
    const fs::path staging = store() / (id_of('a') + "." + std::to_string(platform::system::current_process_id()) + ".tmp");
    write(staging, "partial");
    const json::Value entry = shelf(id_of('a'), 1);
    auto saved = run("save", &entry);
    EXPECT_EQ(saved ? std::string("(saved)") : saved.error(), "File exists (os error 17)");
    EXPECT_EQ(read(staging), "partial");
    EXPECT_FALSE(fs::exists(store() / (id_of('a') + ".json")));
}

TEST_F(ShelfStorage, DeleteRemovesOnlyTheNamedRecord) {
    save(shelf(id_of('a'), 1));
    save(shelf(id_of('b'), 2));
    auto deleted = run("delete", nullptr, id_of('a'));
    ASSERT_TRUE(deleted) << deleted.error();
    EXPECT_TRUE(deleted->is_null());
    EXPECT_EQ(listed_ids(), std::vector<std::string>{id_of('b')});

    struct Case {
        std::optional<std::string> id;
        const char* error;
    };
    const Case cases[] = {
        {id_of('a'), "No such file or directory (os error 2)"},
        {std::nullopt, "Missing shelf identity"},
        {id_of('b') + "b", "Invalid shelf identity"},
        {std::string(35, 'b'), "Invalid shelf identity"},
    };
    for (const Case& c : cases) {
        auto outcome = run("delete", nullptr, c.id);
        EXPECT_EQ(outcome ? std::string("(deleted)") : outcome.error(), c.error) << c.id.value_or("(none)");
    }
    EXPECT_EQ(listed_ids(), std::vector<std::string>{id_of('b')});
}

TEST_F(ShelfStorage, AnIdThatWouldLeaveTheStoreDeletesNothing) {
    ASSERT_TRUE(run("list"));
    // From the store folder three levels up is the test folder itself.
    const std::string escaping = "../../../" + std::string(27, 'a');
    const fs::path victim = dir_ / (std::string(27, 'a') + ".json");
    ASSERT_EQ(fs::weakly_canonical(store() / (escaping + ".json")), victim);
    write(victim, "keep me");
    auto deleted = run("delete", nullptr, escaping);
    EXPECT_EQ(deleted ? std::string("(deleted)") : deleted.error(), "Invalid shelf identity");
    EXPECT_EQ(read(victim), "keep me");
}

TEST_F(ShelfStorage, OfConcurrentSavesOfOneIdExactlyOneWinsAndNoStagingFileStays) {
    constexpr int kSavers = 16;
    ASSERT_TRUE(run("list"));
    std::vector<json::Value> entries;
    for (int i = 0; i < kSavers; ++i) entries.push_back(shelf(id_of('a'), 1, std::to_string(i)));
    std::atomic<bool> go{false};
    std::atomic<int> winner{-1};
    std::atomic<int> wins{0};
    std::vector<std::string> errors(kSavers);
    std::vector<std::thread> savers;
    for (int i = 0; i < kSavers; ++i) {
        savers.emplace_back([&, i] {
            while (!go.load()) std::this_thread::yield();
            auto saved = run("save", &entries[i]);
            if (saved) {
                ++wins;
                winner = i;
            } else {
                errors[i] = saved.error();
            }
        });
    }
    go = true;
    for (std::thread& saver : savers) saver.join();
    ASSERT_EQ(wins.load(), 1);
    const std::set<std::string> expected = {"Shelf already exists", "File exists (os error 17)"};
    for (int i = 0; i < kSavers; ++i)
        if (i != winner.load()) {
            EXPECT_TRUE(expected.count(errors[i])) << errors[i];
        }
    EXPECT_EQ(store_names(), std::vector<std::string>{id_of('a') + ".json"});
    auto listed = run("list");
    ASSERT_TRUE(listed) << listed.error();
    EXPECT_EQ(listed->as_array().at(0).find("message")->as_string(), std::to_string(winner.load()));
}

// Saves and deletes of one id churning side by side: a save that finished must not take away
// the staging file that a later save of the same id has just created under the same name.
TEST_F(ShelfStorage, ChurningSavesAndDeletesOfOneIdFailOnlyAsTakenNames) {
    constexpr int kWorkers = 8;
    constexpr int kRounds = 100;
    ASSERT_TRUE(run("list"));
    const json::Value entry = shelf(id_of('a'), 1);
    const std::set<std::string> expected = {"Shelf already exists", "File exists (os error 17)"};
    std::vector<std::set<std::string>> unexpected(kWorkers);
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        workers.emplace_back([&, w] {
            for (int round = 0; round < kRounds; ++round) {
                auto saved = run("save", &entry);
                if (!saved && !expected.count(saved.error())) unexpected[w].insert(saved.error());
                (void)run("delete", nullptr, id_of('a'));
            }
        });
    }
    for (std::thread& worker : workers) worker.join();
    for (const auto& errors : unexpected)
        for (const std::string& error : errors) ADD_FAILURE() << error;
    for (const std::string& name : store_names()) EXPECT_EQ(name, id_of('a') + ".json");
}

TEST_F(ShelfStorage, ConcurrentSavesOfDistinctIdsAllLand) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::vector<std::thread> savers;
    std::atomic<int> failures{0};
    for (int i = 0; i < 16; ++i) {
        savers.emplace_back([&, i] {
            const json::Value entry = shelf(id_of(kDigits[i]), static_cast<std::uint64_t>(i));
            if (!run("save", &entry)) ++failures;
        });
    }
    for (std::thread& saver : savers) saver.join();
    EXPECT_EQ(failures.load(), 0);
    const auto ids = listed_ids();
    ASSERT_EQ(ids.size(), 16u);
    EXPECT_EQ(ids.front(), id_of('f'));
    EXPECT_EQ(ids.back(), id_of('0'));
}

}  // namespace
}  // namespace ombly::desktop
