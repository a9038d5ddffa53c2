#include "grammar/include_expansion.h"

#include <limits>
#include <vector>

namespace ombly::grammar {

namespace {

constexpr std::string_view kCode = "plugin.grammar.invalid";
constexpr std::string_view kField = "grammar.tokenizer";

FieldError rejection(std::string_view message) {
    return FieldError::make(std::string(kCode), std::string(kField), std::string(message));
}

// The state an include rule names, or nothing for every other rule.
const std::string* included_state(const json::Value& rule) {
    const json::Value* include = rule.find("include");
    return include ? include->if_string() : nullptr;
}

std::string_view without_one_at(std::string_view name) {
    if (!name.empty() && name.front() == '@') name.remove_prefix(1);
    return name;
}

std::size_t saturating_add(std::size_t a, std::size_t b) {
    return a > std::numeric_limits<std::size_t>::max() - b ? std::numeric_limits<std::size_t>::max() : a + b;
}

// One state whose rules are being walked. Kept on an explicit stack so that long include
// chains cannot exhaust the thread's stack.
struct Frame {
    std::string name;
    const json::Array* rules;
    std::size_t next = 0;
    std::size_t total = 0;
};

}  // namespace

Result<std::size_t, FieldError> expanded_rule_count(std::string_view state, const json::Object& tokenizer,
                                                    VisitingSet& visiting, ExpansionMemo& memo) {
    if (auto known = memo.find(state); known != memo.end()) return known->second;

    std::vector<Frame> stack;
    // Steps 2 and 3 for a state about to be walked.
    auto enter = [&](std::string_view name) -> Status<FieldError> {
        if (!visiting.emplace(name).second) return fail(rejection("Tokenizer includes must not form a cycle."));
        const json::Value* value = tokenizer.find(name);
        const json::Array* rules = value ? value->if_array() : nullptr;
        if (!rules) return fail(rejection("An include names an exact state."));
        stack.push_back(Frame{std::string(name), rules});
        return Ok{};
    };
    // Adds one rule's contribution to the innermost walking state.
    auto add = [&](std::size_t contribution) -> Status<FieldError> {
        Frame& frame = stack.back();
        frame.total = saturating_add(frame.total, contribution);
        ++frame.next;
        if (frame.total > kExpandedRuleLimit) return fail(rejection("Expanded tokenizer exceeds 4096 rules."));
        return Ok{};
    };

    if (auto entered = enter(state); !entered) return fail(std::move(entered).error());
    while (true) {
        Frame& frame = stack.back();
        if (frame.next == frame.rules->size()) {
            const std::size_t total = frame.total;
            visiting.erase(frame.name);
            memo[frame.name] = total;
            stack.pop_back();
            if (stack.empty()) return total;
            if (auto added = add(total); !added) return fail(std::move(added).error());
            continue;
        }
        const std::string* include = included_state((*frame.rules)[frame.next]);
        if (!include) {
            if (auto added = add(1); !added) return fail(std::move(added).error());
            continue;
        }
        const std::string_view target = without_one_at(*include);
        if (auto known = memo.find(target); known != memo.end()) {
            if (auto added = add(known->second); !added) return fail(std::move(added).error());
            continue;
        }
        if (auto entered = enter(target); !entered) return fail(std::move(entered).error());
    }
}

}  // namespace ombly::grammar
