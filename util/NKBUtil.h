#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class EmojiSet;

// Stateless helpers shared by the bridge and the validators. Every operation is static; the only
// state is the emoji set, built once on first use and never changed.
class NKBUtil {
  public:
    NKBUtil() = delete;

    using Task = std::function<void()>;

    // The process's emoji set, built on the first call and never changed. Thread-safe.
    static const EmojiSet& emojiCharacterSet();

    // True when the text holds at least one emoji code point (a surrogate pair is looked up as the
    // code point it encodes). Exactly "\n" is never an emoji, nor are the digits, "#", "*" and the
    // space. An empty text yields false. Thread-safe.
    static bool containsEmoji(std::u16string_view text);

    // The text without its emoji code points (those containsEmoji finds; a lone surrogate is kept).
    // Thread-safe.
    static std::u16string removingEmoji(std::u16string_view text);

    // True when the code point is in the emoji set. Thread-safe.
    static bool isEmoji(char32_t codePoint);

    // Pixel and point conversion with the screen's density: 132 × scale on a pad, 163 × scale on
    // a phone, 160 × scale for any other idiom (rounded to single precision). Read the main
    // screen's scale and the device idiom afresh on every call.
    static double pixelToPoints(double pixels);
    static double pointsToPixels(double points);

    // The larger of value and lower, then the smaller of that and upper (so upper wins when the
    // bounds cross). Compared as doubles, exact up to 2^53.
    static int64_t clamp(int64_t value, int64_t lower, int64_t upper);

    // Runs the task on the main thread after the delay. Never inside the call, also with a delay
    // of 0 or less on the main thread. The delay becomes whole nanoseconds as delay × 1e9 in single
    // precision, truncated toward zero (NaN counts as 0; a delay beyond the 64-bit range is held
    // at its end, so an infinite one never comes due). The task goes to the shared application's
    // main queue. Any thread.
    static void runOnMainThread(Task task, float delaySeconds);

    // A delay of runOnMainThread in the main queue's whole nanoseconds, converted as it converts.
    static int64_t nanoseconds(float delaySeconds);

    // Searches over a buffer of UTF-16 units by exact 16-bit equality: the searches of Extensions
    // over the buffer's first textLength units, so that both forms answer alike. A length of 0 or
    // less (or a null buffer) reads nothing and yields false, -1, -1 and 0.
    static bool contains(char16_t unit, const char16_t* text, int32_t textLength);
    static int32_t indexOf(char16_t unit, const char16_t* text, int32_t textLength);
    static int32_t lastIndexOf(char16_t unit, const char16_t* text, int32_t textLength);
    static int32_t countOccurences(char16_t unit, const char16_t* text, int32_t textLength);
};
