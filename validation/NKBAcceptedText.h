#pragma once

#include <cstdint>
#include <optional>

// The units accepted so far while a text is rebuilt, and the questions the character rules ask
// about them, each answered by a scan of the units (NKBUtil's buffer searches). A view: the units
// must outlive it.
//
// This is the per-unit validation path, the tests' reference for the rules: validateChar of
// NKBTextValidator and the buffer overloads of the custom rules judge one unit at a time through
// it, as the rules are written. The field's own validation (NKBTextValidator::validate) does not
// come through here; it rebuilds from running state (RunningText) and resumes
// (NKBResumableRebuild). The tests hold both paths to each other and to a literal scan of the
// rules (tests/validation/DifferentialTest.cpp), so this one stays plain rather than fast.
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

    // The character just before a position: the unit there, or the code point of the surrogate
    // pair that ends there.
    std::optional<char32_t> codePointBefore(int32_t position) const;

    bool contains(char16_t unit) const;
    // Index of the last unit equal to the given one, -1 when there is none.
    int32_t lastIndexOf(char16_t unit) const;
    // The occurrences of a unit, or of a code point above U+FFFF as a surrogate pair.
    int32_t countOccurences(char32_t codePoint) const;

  private:
    const char16_t* text_;
    int32_t length_;
};
