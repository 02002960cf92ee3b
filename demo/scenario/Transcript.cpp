/*
 * Builds transcript lines and the quoted text inside them. write() stamps each body with the
 * clock's time less the origin, via formatTime(), and passes the line to the sink. clock_ is a
 * reference, so the queue must outlive the transcript. quote() is static so that it can be used
 * without a transcript; quoteText() applies the style this transcript was made with.
 */
#include "demo/scenario/Transcript.h"

#include <cstdio>

#include "demo/scenario/Utf8Codec.h"
#include "platform/MainQueue.h"
#include "platform/Unicode.h"

namespace scenario {

Transcript::Transcript(Sink sink, const platform::MainQueue& clock, int64_t origin, Style style)
    : sink_(std::move(sink)), clock_(clock), origin_(origin), style_(style) {}

void Transcript::write(std::string_view body) const {
    // With an empty sink the clock is not read and no line is built.
    if (sink_) {
        sink_(formatTime(clock_.now() - origin_) + " " + std::string(body));
    }
}

std::string Transcript::formatTime(int64_t nanoseconds) {
    constexpr int64_t nanosecondsPerMillisecond = 1'000'000;
    const bool negative = nanoseconds < 0;
    // Rounded on the magnitude, so that the sign does not change which way a half goes; unsigned
    // so that the most negative value has a magnitude.
    const uint64_t magnitude =
        negative ? 0 - static_cast<uint64_t>(nanoseconds) : static_cast<uint64_t>(nanoseconds);
    // Adding half a millisecond before the integer division rounds halves away from zero. For
    // example, 999500000 gives 1000 ms, which prints as "1.000".
    const uint64_t milliseconds = (magnitude + nanosecondsPerMillisecond / 2) /
                                  static_cast<uint64_t>(nanosecondsPerMillisecond);
    // A 64-bit count of nanoseconds has at most 10 digits of whole seconds. With the sign, the
    // point, three decimals and the NUL, the line fits easily.
    char buffer[32];
    // The sign is tested on the rounded value, so -400000 prints "0.000" rather than "-0.000".
    std::snprintf(buffer, sizeof buffer, "%s%llu.%03llu", negative && milliseconds > 0 ? "-" : "",
                  static_cast<unsigned long long>(milliseconds / 1000),
                  static_cast<unsigned long long>(milliseconds % 1000));
    return buffer;
}

std::string Transcript::quote(std::u16string_view text, Style style) {
    std::string quoted = "\"";
    for (size_t index = 0; index < text.size(); ++index) {
        const char16_t unit = text[index];
        // units is 2 only where a high surrogate is followed by a low one.
        const bool pair = platform::unicode::codePointAt(text, index).units == 2;
        const bool surrogate =
            platform::unicode::isHighSurrogate(unit) || platform::unicode::isLowSurrogate(unit);
        if (unit == u'"' || unit == u'\\') {
            quoted += '\\';
            quoted += static_cast<char>(unit);
        } else if (unit >= 0x20 && unit <= 0x7E) {
            quoted += static_cast<char>(unit);
        } else if (style == Style::Readable && unit > 0x9F && (!surrogate || pair)) {
            quoted += Utf8Codec::encode(text.substr(index, pair ? 2 : 1));
            // Steps over the low half already encoded.
            index += pair ? 1 : 0;
        } else {
            char escape[8];
            // Eight bytes hold the backslash, the u, four hex digits and the NUL.
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(unit));
            quoted += escape;
        }
    }
    quoted += '"';
    return quoted;
}

}  // namespace scenario
