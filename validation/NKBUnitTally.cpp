/*
 * Keeps a count and a last index per UTF-16 unit in up to 256 blocks of 256 entries, each block
 * made on first use. restart forgets the text by raising a generation number: entries stamped with
 * an older one read as absent and are reset when their unit next appears.
 */
#include "validation/NKBUnitTally.h"

struct NKBUnitTally::Entry {
    uint32_t generation = 0;
    int32_t count = 0;
    int32_t lastIndex = -1;
};

struct NKBUnitTally::Block {
    std::array<Entry, 256> entries{};
};

namespace {

// U+0141 lies in block 1, slot 0x41.
size_t blockOf(char16_t unit) {
    return static_cast<size_t>(unit >> 8);
}

size_t slotOf(char16_t unit) {
    return static_cast<size_t>(unit & 0xFFu);
}

}  // namespace

NKBUnitTally::NKBUnitTally() = default;
NKBUnitTally::~NKBUnitTally() = default;
NKBUnitTally::NKBUnitTally(NKBUnitTally&&) noexcept = default;
NKBUnitTally& NKBUnitTally::operator=(NKBUnitTally&&) noexcept = default;

void NKBUnitTally::restart() {
    ++generation_;
    if (generation_ == 0) {
        // After 2^32 restarts old generations would come back: wipe every entry once instead.
        for (auto& block : blocks_) {
            if (block) {
                block->entries.fill(Entry{});
            }
        }
        // Entries wiped to generation 0 never match, since the counter goes on from 1.
        generation_ = 1;
    }
}

void NKBUnitTally::append(char16_t unit, int32_t index) {
    auto& block = blocks_[blockOf(unit)];
    if (!block) {
        block = std::make_unique<Block>();
    }
    Entry& entry = block->entries[slotOf(unit)];
    // A stale entry starts again from count 0 before this occurrence is added.
    if (entry.generation != generation_) {
        entry = Entry{generation_, 0, -1};
    }
    ++entry.count;
    entry.lastIndex = index;
}

const NKBUnitTally::Entry* NKBUnitTally::find(char16_t unit) const {
    const auto& block = blocks_[blockOf(unit)];
    if (!block) {
        return nullptr;
    }
    const Entry& entry = block->entries[slotOf(unit)];
    // A stale entry answers as absent: count 0 and lastIndex -1.
    return entry.generation == generation_ ? &entry : nullptr;
}

int32_t NKBUnitTally::count(char16_t unit) const {
    const Entry* entry = find(unit);
    return entry == nullptr ? 0 : entry->count;
}

int32_t NKBUnitTally::lastIndex(char16_t unit) const {
    const Entry* entry = find(unit);
    return entry == nullptr ? -1 : entry->lastIndex;
}
