#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "codec/catalogue.h"
#include "codec/registered_records.h"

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

TEST(Catalogue, EveryRegisteredRecordHasItsEntryWithTheSameStrictness) {
    ASSERT_FALSE(registered_records().empty());
    for (const RegisteredRecord& record : registered_records()) {
        const auto entries = named(record.name, record.variant ? Form::StructVariant : Form::Struct);
        ASSERT_FALSE(entries.empty()) << "not catalogued: " << record.name;
        const bool any_agrees =
            std::any_of(entries.begin(), entries.end(), [&](const Entry* entry) { return agrees(*entry, record.strict); });
        EXPECT_TRUE(any_agrees) << record.name << (record.strict ? " refuses" : " ignores")
                                << " unknown keys, the catalogue says otherwise";
    }
}

TEST(Catalogue, EveryCataloguedNameInTheCodeIsRegisteredWithTheSameStrictness) {
    // From the catalogue's side: every entry whose name a registered record carries must be
    // matched by a registered record of the same strictness (entries shared by several types
    // state their own handling and match either way).
    std::multimap<std::string_view, const RegisteredRecord*> by_name;
    for (const RegisteredRecord& record : registered_records()) by_name.emplace(record.name, &record);
    std::size_t matched = 0;
    for (const Entry& entry : catalogue::entries()) {
        auto [first, last] = by_name.equal_range(entry.name);
        if (first == last) continue;
        bool agreed = false;
        for (auto it = first; it != last; ++it) {
            const bool variant = it->second->variant;
            if (variant == (entry.form == Form::StructVariant) && agrees(entry, it->second->strict)) agreed = true;
        }
        EXPECT_TRUE(agreed) << entry.name;
        ++matched;
    }
    EXPECT_GE(matched, registered_records().size());
}

// Every codec record table in the sources whose name the catalogue lists: its name, whether
// it is a union variant, and the file it is in.
struct TableInSource {
    std::string name;
    bool variant;
    std::string file;
};

std::vector<TableInSource> catalogued_tables_in_sources() {
    const std::regex table(R"re(struct\s+(?:ombly::codec::)?Record<[^{]*\{([^}]*?)static\s+constexpr\s+std::string_view\s+name\s*=\s*"([^"]+)";([^}]*))re");
    std::vector<TableInSource> found;
    for (const auto& file : std::filesystem::recursive_directory_iterator(OMBLY_CORE_SOURCE_DIR)) {
        const auto extension = file.path().extension();
        if (extension != ".h" && extension != ".cpp") continue;
        std::ifstream in(file.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (auto it = std::sregex_iterator(source.begin(), source.end(), table); it != std::sregex_iterator(); ++it) {
            const std::string name = (*it)[2];
            const bool variant = (*it)[3].str().find("variant = true") != std::string::npos;
            if (catalogue::count_named(name, variant ? Form::StructVariant : Form::Struct) == 0) continue;
            found.push_back({name, variant, file.path().filename().string()});
        }
    }
    return found;
}

TEST(Catalogue, EveryCataloguedTableInTheSourcesIsRegistered) {
    const auto tables = catalogued_tables_in_sources();
    EXPECT_GE(tables.size(), registered_records().size());
    for (const TableInSource& table : tables) {
        const auto& registered = registered_records();
        const bool found = std::any_of(registered.begin(), registered.end(), [&](const RegisteredRecord& record) {
            return record.name == table.name && record.variant == table.variant;
        });
        EXPECT_TRUE(found) << "the codec table of " << table.name << " in " << table.file
                           << " is catalogued but not registered: add it to codec/registered_records.cpp";
    }
}

TEST(Catalogue, RegisteredUnionsAreCataloguedByHowTheyAreRead) {
    for (const RegisteredUnion& registered : registered_unions()) {
        const auto names = registered.tagged ? catalogue::internally_tagged_unions() : catalogue::untagged_unions();
        EXPECT_NE(std::find(names.begin(), names.end(), registered.name), names.end()) << registered.name;
    }
}

}  // namespace
}  // namespace ombly::codec
