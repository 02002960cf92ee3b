#pragma once

#include <array>
#include <cstdint>
#include <memory>

// For a text that grows only at its end, the number of times each UTF-16 unit occurs in it and
// the index of its last occurrence, each answered in constant time. Memory grows with the
// number of distinct 256-unit blocks seen (at most 256 blocks of 3 KiB) and is kept for reuse.
class NKBUnitTally {
  public:
    NKBUnitTally();
    ~NKBUnitTally();
    NKBUnitTally(NKBUnitTally&&) noexcept;
    NKBUnitTally& operator=(NKBUnitTally&&) noexcept;

    // Forgets every unit, in constant time: the tally then describes the empty text.
    void restart();

    // Records that the unit was appended at the index. Indexes must grow from call to call.
    void append(char16_t unit, int32_t index);

    // How often the unit occurs in the text so far.
    int32_t count(char16_t unit) const;

    // The index of the unit's last occurrence, -1 when it has none.
    int32_t lastIndex(char16_t unit) const;

  private:
    struct Entry;
    struct Block;
    const Entry* find(char16_t unit) const;

    std::array<std::unique_ptr<Block>, 256> blocks_;
    // Entries written under an older generation describe a forgotten text.
    uint32_t generation_ = 1;
};
