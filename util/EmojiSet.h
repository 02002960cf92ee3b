#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The set of code points that count as emoji: those with the Unicode Emoji or Emoji_Component
// property, less the space, the ten ASCII digits, "#" and "*", which never count. Built once,
// on first use, and never changed; membership is a constant-time bit test. Thread-safe.
class EmojiSet {
  public:
    // The process's one set, built on the first call (concurrent first calls build it once).
    static const EmojiSet& shared();

    // True when the code point is in the set; false for anything above U+10FFFF.
    bool contains(char32_t codePoint) const;

    // Number of code points in the set.
    size_t size() const { return size_; }

    // The set as ascending "FIRST-LAST" ranges of uppercase hexadecimal code points joined by
    // single spaces, so that two builds can compare their sets.
    std::string rangesText() const;

  private:
    EmojiSet();

    std::vector<uint64_t> bits_;
    size_t size_ = 0;
};
