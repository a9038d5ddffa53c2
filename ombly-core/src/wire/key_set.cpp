#include "wire/key_set.h"

#include <vector>

namespace ombly {

codec::DecodeStatus check_keys(const json::Object& object, const KeySet& set) {
    std::vector<bool> seen(set.keys.size(), false);
    for (const json::Member& member : object) {
        std::size_t index = 0;
        while (index < set.keys.size() && set.keys[index] != member.key) ++index;
        if (index == set.keys.size()) {
            if (set.rejects_unknown) return fail(codec::unknown_field(member.key, set.keys));
            continue;
        }
        if (seen[index]) return fail(codec::duplicate_field(member.key));
        seen[index] = true;
    }
    return Ok{};
}

}  // namespace ombly
