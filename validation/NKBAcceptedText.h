#pragma once

#include <cstdint>
#include <optional>

// The units accepted so far while a text is rebuilt, and the questions the character rules ask
// about them, each answered by a scan of the units. A view: the units must outlive it.
class NKBAcceptedText {
  public:
    // A null buffer or a length below 1 is the empty text.
    NKBAcceptedText(const char16_t* text, int32_t textLength);

    int32_t length() const { return length_; }

    // The unit at the index, absent outside 0 to length − 1.
    std::optional<char16_t> unitAt(int32_t index) const;

    // The unit just before a position: absent when the position is 0 or less or lies beyond the
    // end of the text.
    std::optional<char16_t> unitBefore(int32_t position) const;

    bool contains(char16_t unit) const;
    // Index of the last unit equal to the given one, -1 when there is none.
    int32_t lastIndexOf(char16_t unit) const;
    int32_t countOccurences(char16_t unit) const;

  private:
    const char16_t* text_;
    int32_t length_;
};
