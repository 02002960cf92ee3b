#include "util/NKBUtil.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "platform/Application.h"
#include "platform/Unicode.h"
#include "util/EmojiSet.h"
#include "util/Extensions.h"

namespace {

// Calls visit(codePoint, index, units) for each code point of the text in order (see
// platform::unicode::codePointAt). Stops and answers true as soon as visit answers true.
template <typename Visit>
bool anyCodePoint(std::u16string_view text, Visit&& visit) {
    for (size_t index = 0; index < text.size();) {
        const auto [codePoint, units] = platform::unicode::codePointAt(text, index);
        if (visit(codePoint, index, units)) {
            return true;
        }
        index += units;
    }
    return false;
}

struct Metrics {
    double scale = 0;
    double density = 0;
};

// The screen's scale and its density in dots per inch, read afresh.
Metrics screenMetrics() {
    platform::Application& application = platform::Application::shared();
    const double scale = application.screen().scale();
    const platform::Device& device = application.device();
    const int64_t idiom = device.respondsToUserInterfaceIdiom() ? device.userInterfaceIdiom() : 0;
    double dotsPerPoint = 160;
    if (idiom == platform::IdiomPad) {
        dotsPerPoint = 132;
    } else if (idiom == platform::IdiomPhone) {
        dotsPerPoint = 163;
    }
    return {scale, static_cast<double>(static_cast<float>(dotsPerPoint * scale))};
}

std::u16string_view bufferView(const char16_t* text, int32_t textLength) {
    if (text == nullptr || textLength <= 0) {
        return {};
    }
    return {text, static_cast<size_t>(textLength)};
}

}  // namespace

// Emoji

const EmojiSet& NKBUtil::emojiCharacterSet() {
    return EmojiSet::shared();
}

bool NKBUtil::isEmoji(char32_t codePoint) {
    return EmojiSet::shared().contains(codePoint);
}

bool NKBUtil::containsEmoji(std::u16string_view text) {
    // A lone line feed is the return key, never an emoji, whatever the set holds.
    if (text == u"\n") {
        return false;
    }
    const EmojiSet& set = EmojiSet::shared();
    return anyCodePoint(
        text, [&set](char32_t codePoint, size_t, size_t) { return set.contains(codePoint); });
}

std::u16string NKBUtil::removingEmoji(std::u16string_view text) {
    const EmojiSet& set = EmojiSet::shared();
    std::u16string kept;
    kept.reserve(text.size());
    anyCodePoint(text, [&](char32_t codePoint, size_t index, size_t units) {
        if (text == u"\n" || !set.contains(codePoint)) {
            kept.append(text.substr(index, units));
        }
        return false;
    });
    return kept;
}

// Pixels and points

double NKBUtil::pixelToPoints(double pixels) {
    const Metrics metrics = screenMetrics();
    return pixels / metrics.density * 72 / metrics.scale;
}

double NKBUtil::pointsToPixels(double points) {
    const Metrics metrics = screenMetrics();
    return points / 72 * metrics.density / metrics.scale;
}

// Clamping

int64_t NKBUtil::clamp(int64_t value, int64_t lower, int64_t upper) {
    const auto atLeastLower =
        static_cast<double>(value) < static_cast<double>(lower) ? lower : value;
    return static_cast<double>(upper) < static_cast<double>(atLeastLower) ? upper : atLeastLower;
}

// Deferred main-thread work

void NKBUtil::runOnMainThread(Task task, float delaySeconds) {
    platform::Application::shared().mainQueue().post(std::move(task), nanoseconds(delaySeconds));
}

int64_t NKBUtil::nanoseconds(float delaySeconds) {
    const float nanoseconds = delaySeconds * 1e9f;
    // Truncated toward zero; NaN and values beyond the 64-bit range, which the conversion cannot
    // take, become 0 and the range's ends.
    if (nanoseconds >= 0x1p63f) {
        return std::numeric_limits<int64_t>::max();
    }
    if (nanoseconds < -0x1p63f) {
        return std::numeric_limits<int64_t>::min();
    }
    return std::isnan(nanoseconds) ? 0 : static_cast<int64_t>(nanoseconds);
}

// Searches over a buffer: the searches of Extensions over the buffer's first textLength units.

bool NKBUtil::contains(char16_t unit, const char16_t* text, int32_t textLength) {
    return indexOf(unit, text, textLength) >= 0;
}

int32_t NKBUtil::indexOf(char16_t unit, const char16_t* text, int32_t textLength) {
    return Extensions::indexOf(bufferView(text, textLength), unit);
}

int32_t NKBUtil::lastIndexOf(char16_t unit, const char16_t* text, int32_t textLength) {
    return Extensions::lastIndexOf(bufferView(text, textLength), unit);
}

int32_t NKBUtil::countOccurences(char16_t unit, const char16_t* text, int32_t textLength) {
    return Extensions::countOccurences(bufferView(text, textLength), unit);
}
