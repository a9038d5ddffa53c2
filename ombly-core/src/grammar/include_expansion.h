// The size of a plugin grammar's tokenizer once every include is replaced by the rules of
// the state it names. A rule {"include": "name"} (one leading "@" is not part of the name)
// pulls in a whole state; includes must not loop and no state may expand past 4096 rules.
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "base/result.h"
#include "json/value.h"
#include "protocol/field_error.h"

namespace ombly::grammar {

inline constexpr std::size_t kExpandedRuleLimit = 4096;

// Expanded counts of finished states; one memo serves every state of one grammar.
using ExpansionMemo = std::map<std::string, std::size_t, std::less<>>;
// States whose expansion is under way; empty at each top-level call.
using VisitingSet = std::set<std::string, std::less<>>;

// The expanded rule count of `state`, or a "plugin.grammar.invalid" field error at
// "grammar.tokenizer" for a cycle, an include of a missing or non-array state, or a state
// that expands past the limit. The first failure ends the computation.
Result<std::size_t, FieldError> expanded_rule_count(std::string_view state, const json::Object& tokenizer,
                                                    VisitingSet& visiting, ExpansionMemo& memo);

}  // namespace ombly::grammar
