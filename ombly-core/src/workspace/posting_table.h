// The posting lists of a search index, keyed by trigram: an open-addressing hash table
// (linear probing, backward-shift deletion), much cheaper per lookup than a node-based map
// when an index build adds every trigram of every file.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace ombly::search_index {

class PostingTable {
public:
    using List = std::vector<std::uint32_t>;

    const List* find(std::uint32_t trigram) const;
    List* find(std::uint32_t trigram) { return const_cast<List*>(std::as_const(*this).find(trigram)); }
    List& get_or_create(std::uint32_t trigram);
    void erase(std::uint32_t trigram);
    std::size_t size() const { return count_; }
    std::size_t capacity() const { return slots_.size(); }

    template <typename Visit>
    void for_each(Visit visit) const {
        for (const Slot& slot : slots_) {
            if (slot.used) visit(slot.key, slot.list);
        }
    }

private:
    struct Slot {
        std::uint32_t key = 0;
        bool used = false;
        List list;
    };

    std::size_t home(std::uint32_t trigram) const {
        return (static_cast<std::size_t>(trigram) * 0x9E3779B97F4A7C15ull >> 20) & (slots_.size() - 1);
    }
    void grow();

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

}  // namespace ombly::search_index
