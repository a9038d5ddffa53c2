#include "runtime/record_families.h"

#include "community/registered_records.h"
#include "debug/registered_records.h"
#include "diagnostics/registered_records.h"
#include "document/registered_records.h"
#include "git/registered_records.h"
#include "github/registered_records.h"
#include "keymap/registered_records.h"
#include "lsp/registered_records.h"
#include "markdown/registered_records.h"
#include "process/registered_records.h"
#include "remote/registered_records.h"
#include "runtime/registered_records.h"
#include "wire/registered_records.h"
#include "workspace/registered_records.h"

namespace ombly::runtime {
namespace {

// One line per family; a family lists its own records (<family>/registered_records.cpp).
constexpr codec::FamilyRecords kFamilies[] = {
    community::registered_records,
    debug::registered_records,
    diagnostics::registered_records,
    document::registered_records,
    git::registered_records,
    github::registered_records,
    keymap::registered_records,
    lsp::registered_records,
    markdown::registered_records,
    process::registered_records,
    remote::registered_records,
    runtime::registered_records,
    wire::registered_records,
    workspace::registered_records,
};

}  // namespace

std::span<const codec::FamilyRecords> record_families() { return kFamilies; }

}  // namespace ombly::runtime
