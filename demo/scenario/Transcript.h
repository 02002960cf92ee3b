#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {
class MainQueue;
}

namespace scenario {

// Writes transcript lines: each one the main queue's time in seconds with three decimals, a
// space, and what happened.
class Transcript {
  public:
    // Receives each finished line, without its line feed.
    using Sink = std::function<void(const std::string& line)>;

    // How text is quoted.
    enum class Style {
        Exact,     // ASCII only, compared byte for byte: see quote()
        Readable,  // for people: see quote()
    };

    // Lines are stamped with the queue's clock less `origin` (nanoseconds).
    Transcript(Sink sink, const platform::MainQueue& clock, int64_t origin,
               Style style = Style::Exact);

    // Writes "TIME body".
    void write(std::string_view body) const;

    // Nanoseconds as seconds with three decimals, rounded to the nearest millisecond (half
    // up): 250000000 → "0.250", 1499999 → "0.001", -1500000 → "-0.002".
    static std::string formatTime(int64_t nanoseconds);

    // The text as a JSON string literal: '"' as \", '\' as \\, 0x20 to 0x7E as they are, and
    // every other UTF-16 unit as \uxxxx with lowercase hex digits (so a pair as two escapes).
    // Readable: every other character too as UTF-8, except the C0 and C1 controls, DEL and lone
    // surrogates, which stay escapes.
    static std::string quote(std::u16string_view text, Style style = Style::Exact);

    // The text quoted in this transcript's style.
    std::string quoteText(std::u16string_view text) const { return quote(text, style_); }

  private:
    Sink sink_;
    const platform::MainQueue& clock_;
    int64_t origin_;
    Style style_;
};

}  // namespace scenario
