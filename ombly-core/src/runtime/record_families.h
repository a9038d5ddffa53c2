// Every family of decodable records, for the tests that hold them against the catalogue and
// the declared key sets. The runtime sits above all families, so the list lives here and the
// codec below them knows none.
#pragma once

#include <span>

#include "codec/registered_records.h"

namespace ombly::runtime {

std::span<const codec::FamilyRecords> record_families();

}  // namespace ombly::runtime
