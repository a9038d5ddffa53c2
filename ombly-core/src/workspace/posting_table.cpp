#include "workspace/posting_table.h"

#include <utility>

namespace ombly::search_index {

const PostingTable::List* PostingTable::find(std::uint32_t trigram) const {
    if (slots_.empty()) return nullptr;
    for (std::size_t i = home(trigram);; i = (i + 1) & (slots_.size() - 1)) {
        const Slot& slot = slots_[i];
        if (!slot.used) return nullptr;
        if (slot.key == trigram) return &slot.list;
    }
}

PostingTable::List& PostingTable::get_or_create(std::uint32_t trigram) {
    if ((count_ + 1) * 2 > slots_.size()) grow();
    for (std::size_t i = home(trigram);; i = (i + 1) & (slots_.size() - 1)) {
        Slot& slot = slots_[i];
        if (slot.used && slot.key == trigram) return slot.list;
        if (!slot.used) {
            slot.used = true;
            slot.key = trigram;
            ++count_;
            return slot.list;
        }
    }
}

void PostingTable::erase(std::uint32_t trigram) {
    if (slots_.empty()) return;
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = home(trigram);
    while (slots_[i].used && slots_[i].key != trigram) i = (i + 1) & mask;
    if (!slots_[i].used) return;
    slots_[i] = Slot{};
    --count_;
    // Shift later members of the run back so that lookups never stop at the hole too early.
    for (std::size_t j = (i + 1) & mask; slots_[j].used; j = (j + 1) & mask) {
        const std::size_t wanted = home(slots_[j].key);
        const bool movable = i <= j ? (wanted <= i || wanted > j) : (wanted <= i && wanted > j);
        if (movable) {
            slots_[i] = std::move(slots_[j]);
            slots_[j] = Slot{};
            i = j;
        }
    }
}

void PostingTable::grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_ = std::vector<Slot>(old.empty() ? 1024 : old.size() * 2);
    count_ = 0;
    for (Slot& slot : old) {
        if (!slot.used) continue;
        get_or_create(slot.key) = std::move(slot.list);
    }
}

}  // namespace ombly::search_index
