#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "build_paths.h"
#include "codec/catalogue.h"
#include "codec/registered_records.h"
#include "runtime/record_families.h"
#include "wire/declared_key_sets.h"

namespace ombly::codec {
namespace {

using catalogue::Entry;
using catalogue::Form;
using catalogue::UnknownKeys;

std::vector<const Entry*> named(std::string_view name, Form form) {
    std::vector<const Entry*> found;
    for (const Entry& entry : catalogue::entries()) {
        if (entry.name == name && entry.form == form) found.push_back(&entry);
    }
    return found;
}

bool agrees(const Entry& entry, bool strict) {
    switch (entry.unknown_keys) {
        case UnknownKeys::Rejected: return strict;
        case UnknownKeys::Ignored: return !strict;
        case UnknownKeys::StatedByType: return true;
    }
    return false;
}

TEST(Catalogue, HoldsEveryDescriptionOnceInItsFamily) {
    ASSERT_EQ(catalogue::entries().size(), catalogue::kEntryCount);
    std::map<catalogue::Family, std::size_t> per_family;
    for (const Entry& entry : catalogue::entries()) ++per_family[entry.family];
    EXPECT_EQ(per_family[catalogue::Family::Git], 75u);
    EXPECT_EQ(per_family[catalogue::Family::Build], 73u);
    EXPECT_EQ(per_family[catalogue::Family::Plugins], 73u);
    EXPECT_EQ(per_family[catalogue::Family::Debugging], 59u);
    EXPECT_EQ(per_family[catalogue::Family::Shared], 2u);

    // The same description may stand for distinct types of different modules.
    EXPECT_EQ(catalogue::count_named("Request", Form::Struct), 2u);
    EXPECT_EQ(catalogue::count_named("Entry", Form::Struct), 2u);
    EXPECT_EQ(catalogue::count_named("GitStatusRequest", Form::Struct), 1u);
    EXPECT_EQ(catalogue::count_named("NotARealType", Form::Struct), 0u);
}

TEST(Catalogue, DescribesRecordsAndUnionVariants) {
    const auto status = named("GitStatusRequest", Form::Struct);
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(catalogue::description(*status[0]), "struct GitStatusRequest");
    EXPECT_EQ(status[0]->unknown_keys, UnknownKeys::Ignored);

    const auto move = named("Action::Move", Form::StructVariant);
    ASSERT_EQ(move.size(), 1u);
    EXPECT_EQ(catalogue::description(*move[0]), "struct variant Action::Move");

    const auto ssh = named("SshConnection", Form::Struct);
    ASSERT_EQ(ssh.size(), 1u);
    EXPECT_EQ(ssh[0]->unknown_keys, UnknownKeys::Rejected);

    const auto fetch = named("GitFetchOptions", Form::Struct);
    ASSERT_EQ(fetch.size(), 1u);
    EXPECT_EQ(fetch[0]->unknown_keys, UnknownKeys::StatedByType);
}

TEST(Catalogue, EveryVariantBelongsToACataloguedUnion) {
    std::set<std::string_view> unions;
    for (auto name : catalogue::internally_tagged_unions()) unions.insert(name);
    for (auto name : catalogue::untagged_unions()) unions.insert(name);
    EXPECT_EQ(catalogue::internally_tagged_unions().size(), 16u);
    EXPECT_EQ(catalogue::untagged_unions().size(), 9u);
    for (const Entry& entry : catalogue::entries()) {
        const auto separator = entry.name.find("::");
        if (entry.form == Form::StructVariant) {
            ASSERT_NE(separator, std::string_view::npos) << entry.name;
            EXPECT_TRUE(unions.contains(entry.name.substr(0, separator))) << entry.name;
        } else {
            EXPECT_EQ(separator, std::string_view::npos) << entry.name;
        }
    }
}

// A registered record and the folder of the family that registers it.
struct Registered {
    std::string_view folder;
    RegisteredRecord record;
};

// Every record that the families register, gathered through the runtime's list of families.
std::vector<Registered> registered_records() {
    std::vector<Registered> all;
    for (FamilyRecords family_of : runtime::record_families()) {
        const RecordFamily family = family_of();
        for (const RegisteredRecord& record : family.records) all.push_back({family.folder, record});
        for (SourceRecords source : family.source_records) {
            for (const RegisteredRecord& record : source()) all.push_back({family.folder, record});
        }
    }
    return all;
}

std::vector<RegisteredUnion> registered_unions() {
    std::vector<RegisteredUnion> all;
    for (FamilyRecords family_of : runtime::record_families()) {
        const RecordFamily family = family_of();
        all.insert(all.end(), family.unions.begin(), family.unions.end());
    }
    return all;
}

std::string text_of(std::span<const std::string_view> keys, bool strict) {
    std::string text = "{";
    for (std::string_view key : keys) text += (text.size() > 1 ? ", " : "") + std::string(key);
    return text + (strict ? "} refusing unknown keys" : "} ignoring unknown keys");
}

std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(RecordFamilies, EachIsAFolderThatRegistersItsOwnRecordsAndIsListedOnce) {
    std::set<std::string_view> folders;
    for (FamilyRecords family_of : runtime::record_families()) {
        const RecordFamily family = family_of();
        EXPECT_TRUE(folders.insert(family.folder).second) << "listed twice: " << family.folder;
        const auto folder = std::filesystem::path(OMBLY_CORE_SOURCE_DIR) / family.folder;
        EXPECT_TRUE(std::filesystem::exists(folder / "registered_records.cpp")) << family.folder;
        std::size_t registered = family.records.size() + family.unions.size();
        for (SourceRecords source : family.source_records) registered += source().size();
        EXPECT_GT(registered, 0u) << "registers nothing: " << family.folder;
    }
}

TEST(RecordFamilies, TheCodecIncludesNoFamily) {
    // The codec sits below every family: it may include itself and the layers under the core.
    const std::regex include(R"re(#include\s+"([^/"]+)/)re");
    for (const auto& file : std::filesystem::directory_iterator(std::filesystem::path(OMBLY_CORE_SOURCE_DIR) / "codec")) {
        const std::string source = read_text(file.path());
        for (auto it = std::sregex_iterator(source.begin(), source.end(), include); it != std::sregex_iterator(); ++it) {
            const std::string folder = (*it)[1];
            EXPECT_TRUE(folder == "codec" || folder == "json" || folder == "base")
                << file.path().filename() << " includes " << (*it)[0];
        }
    }
}

TEST(Catalogue, EveryRegisteredRecordHasItsEntryWithTheSameStrictness) {
    const auto registered = registered_records();
    ASSERT_FALSE(registered.empty());
    for (const auto& [folder, record] : registered) {
        const auto entries = named(record.name, record.variant ? Form::StructVariant : Form::Struct);
        ASSERT_FALSE(entries.empty()) << "not catalogued: " << record.name << " (" << folder << ")";
        const bool any_agrees =
            std::any_of(entries.begin(), entries.end(), [&](const Entry* entry) { return agrees(*entry, record.strict); });
        EXPECT_TRUE(any_agrees) << record.name << " (" << folder << ")"
                                << (record.strict ? " refuses" : " ignores")
                                << " unknown keys, the catalogue says otherwise";
    }
}

TEST(Catalogue, EveryCataloguedNameInTheCodeIsRegisteredWithTheSameStrictness) {
    // From the catalogue's side: every entry whose name a registered record carries must be
    // matched by a registered record of the same strictness (entries shared by several types
    // state their own handling and match either way).
    const auto registered = registered_records();
    std::multimap<std::string_view, const RegisteredRecord*> by_name;
    for (const Registered& each : registered) by_name.emplace(each.record.name, &each.record);
    std::set<std::string_view> matched;
    for (const Entry& entry : catalogue::entries()) {
        auto [first, last] = by_name.equal_range(entry.name);
        if (first == last) continue;
        bool agreed = false;
        for (auto it = first; it != last; ++it) {
            const bool variant = it->second->variant;
            if (variant == (entry.form == Form::StructVariant) && agrees(entry, it->second->strict)) agreed = true;
        }
        EXPECT_TRUE(agreed) << entry.name;
        matched.insert(entry.name);
    }
    for (const Registered& each : registered) EXPECT_TRUE(matched.contains(each.record.name)) << each.record.name;
}

// Every codec record table in the sources whose name the catalogue lists: its name, whether
// it is a union variant, and the file it is in (relative to the core's sources).
struct TableInSource {
    std::string name;
    bool variant;
    std::filesystem::path file;
};

std::vector<TableInSource> catalogued_tables_in_sources() {
    const std::regex table(R"re(struct\s+(?:ombly::codec::)?Record<[^{]*\{([^}]*?)static\s+constexpr\s+std::string_view\s+name\s*=\s*"([^"]+)";([^}]*))re");
    std::vector<TableInSource> found;
    for (const auto& file : std::filesystem::recursive_directory_iterator(OMBLY_CORE_SOURCE_DIR)) {
        const auto extension = file.path().extension();
        if (extension != ".h" && extension != ".cpp") continue;
        const std::string source = read_text(file.path());
        for (auto it = std::sregex_iterator(source.begin(), source.end(), table); it != std::sregex_iterator(); ++it) {
            const std::string name = (*it)[2];
            const bool variant = (*it)[3].str().find("variant = true") != std::string::npos;
            if (catalogue::count_named(name, variant ? Form::StructVariant : Form::Struct) == 0) continue;
            found.push_back({name, variant, std::filesystem::relative(file.path(), OMBLY_CORE_SOURCE_DIR)});
        }
    }
    return found;
}

TEST(Catalogue, EveryCataloguedTableInTheSourcesIsRegisteredByTheFamilyOfItsFolder) {
    const auto tables = catalogued_tables_in_sources();
    const auto registered = registered_records();
    EXPECT_GE(tables.size(), registered.size());
    for (const TableInSource& table : tables) {
        const std::string folder = table.file.begin()->string();
        const bool found = std::any_of(registered.begin(), registered.end(), [&](const Registered& each) {
            return each.folder == folder && each.record.name == table.name && each.record.variant == table.variant;
        });
        EXPECT_TRUE(found) << "the codec table of " << table.name << " in " << table.file.string()
                           << " is catalogued but not registered: add it to " << folder << "/registered_records.cpp";
    }
}

TEST(Catalogue, RegisteredUnionsAreCataloguedByHowTheyAreRead) {
    const auto unions = registered_unions();
    EXPECT_GE(unions.size(), 5u);
    for (const RegisteredUnion& registered : unions) {
        const auto names = registered.tagged ? catalogue::internally_tagged_unions() : catalogue::untagged_unions();
        EXPECT_NE(std::find(names.begin(), names.end(), registered.name), names.end()) << registered.name;
    }
}

TEST(KeySets, ARecordWithACodecTableTakesItsKeySetFromItAndHasNoDeclaredOne) {
    // A declared key set beside a table is a second copy of the record's shape, free to drift.
    for (const auto& [folder, record] : registered_records()) {
        const KeySet* declared = key_sets::find(record.name);
        if (!declared) continue;
        const bool same = std::equal(record.keys.begin(), record.keys.end(), declared->keys.begin(),
                                     declared->keys.end()) &&
                          record.strict == declared->rejects_unknown;
        ADD_FAILURE() << record.name << " has a codec table (" << folder
                      << ") and a declared key set in wire/declared_key_sets.h; drop the declared one"
                      << (same ? "" : ", which has drifted: the table reads " + text_of(record.keys, record.strict) +
                                          ", the declaration " +
                                          text_of(declared->keys, declared->rejects_unknown));
    }
}

}  // namespace
}  // namespace ombly::codec
