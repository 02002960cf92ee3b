#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// What the engine last knew of the field's text: the last text reported to it, or its own later
// push (a show's text counts as a push). The engine pushes from any thread, the bridge reports on
// the main thread, so the knowledge is kept under its own lock. Texts are kept as the engine
// receives them (see received).
class NKBEngineKnowledge {
  public:
    // A selection in UTF-16 units.
    struct Selection {
        int32_t start = 0;
        int32_t end = 0;

        friend bool operator==(const Selection&, const Selection&) = default;
    };

    // A push as it was made: the text it was made against (none while the engine has neither
    // pushed nor been told anything) with that text's selection, and its number, counting every
    // push and show.
    struct Push {
        std::optional<std::u16string> base;
        Selection baseSelection;
        uint64_t number = 0;
    };

    // The engine pushes `text` (or shows a field with it): `enqueue` is handed what the push is
    // made against and queues it, under the knowledge's lock, so that pushes from several threads
    // are queued in the order in which they became known.
    template <typename Enqueue>
    void pushed(std::u16string_view text, Selection selection, Enqueue&& enqueue) {
        std::u16string now = received(text);
        const std::lock_guard lock(mutex_);
        keepLastReport();
        lastPushed_ = now;
        lastPushedSelection_ = selection;
        enqueue(Push{std::exchange(text_, std::move(now)), std::exchange(selection_, selection),
                     ++pushes_});
    }

    // The bridge reported `text` and `selection` to the engine. True when the engine receives the
    // text as it is (see received), so that lastReportIs can stand for a copy of it.
    bool reported(std::u16string_view text, Selection selection);

    // Whether the last text reported is `text` as the engine received it; false when nothing has
    // been reported.
    bool lastReportIs(std::u16string_view text) const;

    // The last text reported to the engine after push `number` was made, which the push could not
    // know of; none when nothing has been reported since.
    std::optional<std::u16string> reportedSince(uint64_t number) const;

    // A show has started a new field: reports made since the engine's last push were of the
    // field being left, so the engine knows the new field as its last push (the show's text, or
    // a push made after the show).
    void fieldStarted();

    // What the engine knows now, provided push `number` is the last it made; none when it made a
    // later one (still to be applied) or knows nothing.
    std::optional<std::u16string> knownAfter(uint64_t number) const;

    // The text as the engine receives it across the C boundary: it ends at the first U+0000, and
    // each lone surrogate becomes U+FFFD.
    static std::u16string received(std::u16string_view text);

  private:
    // Writes received(text) into `result`, reusing its room; true when that is the text itself.
    static bool receive(std::u16string_view text, std::u16string& result);
    // Before the known text changes otherwise than by a report: the last report is kept apart
    // (reports themselves only write the known text, so that a key press copies nothing more).
    void keepLastReport();

    mutable std::mutex mutex_;
    std::optional<std::u16string> text_;
    Selection selection_;
    // The text and selection of the engine's last push or show.
    std::optional<std::u16string> lastPushed_;
    Selection lastPushedSelection_;
    uint64_t pushes_ = 0;
    // The last report (text_ itself while textIsLastReport_) and the number of pushes made
    // before it.
    std::optional<std::u16string> lastReported_;
    bool textIsLastReport_ = false;
    uint64_t pushesBeforeLastReport_ = 0;
};
