#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "validation/NKBCharacterValidator.h"
#include "validation/RunningText.h"

// How a text is rebuilt: the validation kind, the line type, the custom rules and whether a minus
// sign is taken anywhere (the caret or the selection starts the text).
struct RebuildSettings {
    int32_t validation = 0;
    int32_t lineType = 0;
    std::shared_ptr<const NKBCharacterValidator> validator;
    bool minusAnywhere = false;

    bool operator==(const RebuildSettings&) const = default;
};

// Rebuilds texts unit by unit by the validation rules, each unit judged against the units
// accepted before it, and remembers enough of the last rebuild to do the next one in time
// proportional to what changed. Since a unit's fate depends only on the units before it, the
// units up to the first one that differs from the last rebuilt text give the same result again:
// the rebuild goes on from the state saved at the last checkpoint before that unit. Where the new
// text ends as the last one did and the rebuild reaches a saved checkpoint of that common end in
// a state that decides the rest the same way, the rest of the last result is taken over. The
// result is always exactly that of a rebuild from the start. One thread at a time.
class NKBResumableRebuild {
  public:
    NKBResumableRebuild();
    ~NKBResumableRebuild();
    NKBResumableRebuild(NKBResumableRebuild&&) noexcept;
    NKBResumableRebuild& operator=(NKBResumableRebuild&&) noexcept;

    // Rebuilds the input; it may view result() or any other text. Units beyond 2^31 − 1 accepted
    // ones are dropped.
    void rebuild(const RebuildSettings& settings, std::u16string_view input);

    const std::u16string& result() const { return result_; }

    // Where the last result differs from the last input: the input's units [start, inputEnd)
    // became the result's [start, resultEnd), and before and after them the two agree. The span
    // is trimmed: where it is not empty on both sides, its first units differ and so do its last
    // ones. An empty span on both sides (start, inputEnd and resultEnd all alike) means the result
    // is the input. Found from what the rebuild before knew of its two texts, comparing units
    // only where this rebuild redid them or where it could not tell.
    struct Difference {
        size_t start = 0;
        size_t inputEnd = 0;
        size_t resultEnd = 0;
    };
    const Difference& difference() const { return difference_; }

  private:
    struct Checkpoint {
        size_t inputIndex = 0;
        RebuildState state;
    };

    // Rebuilds the units after the given state, writing the accepted ones to out.
    void run(const RebuildSettings& settings, Counting counting, std::u16string_view units,
             RebuildState& state, char16_t* out);
    // Whether two states decide every later unit the same way under the saved settings.
    bool decideAlike(Counting counting, const RebuildState& a, const RebuildState& b) const;
    // How occurrences are counted under the saved settings, for rebuilds of texts of at most the
    // given length.
    Counting counting(size_t longest) const;
    // Brings the tally to the counts of result_[0, length), from where it ends or afresh.
    void tallyPrefix(int32_t length);

    // What a rebuild kept of the last one, for finding the difference of its texts.
    struct Kept {
        // Where the rebuild resumed, in the input and in the result.
        size_t start = 0;
        size_t startLength = 0;
        // The number of units at the end of the input that the last input ended with too.
        size_t inputSuffix = 0;
        // The sizes of the last input and result.
        size_t oldInputSize = 0;
        size_t oldResultSize = 0;
        // Whether the rebuild took the rest of the last result over, and where that rest starts,
        // in the last texts and in the new ones.
        bool met = false;
        size_t oldMeetingInput = 0;
        size_t oldMeetingResult = 0;
        size_t meetingInput = 0;
        size_t meetingResult = 0;
    };
    // Finds the difference of the input and the new result_ from the last one's.
    void findDifference(std::u16string_view input, const Kept& kept);

    RebuildSettings settings_;
    bool saved_ = false;
    std::u16string input_;
    std::u16string result_;
    // The state before input_[inputIndex], in increasing order of index; the first is at 0.
    std::vector<Checkpoint> checkpoints_;
    // Scratch: the units accepted by one rebuild, and its new checkpoints.
    std::u16string segment_;
    std::vector<Checkpoint> newCheckpoints_;
    // One counter per UTF-16 unit, for rule sets that count every character: the counts of
    // result_[0, tallyLength_) (-1: of nothing known).
    std::unique_ptr<int32_t[]> tally_;
    // The counts of the characters above U+FFFF, alongside the tally.
    std::unordered_map<char32_t, int32_t> supplementaryTally_;
    int64_t tallyLength_ = -1;
    // No unit occurs in result_ more often than this.
    int64_t highestCountBound_ = 0;
    // The input_ and result_ agree in at least their first samePrefix_ units and, counted
    // apart, in at least their last sameSuffix_ units.
    size_t samePrefix_ = 0;
    size_t sameSuffix_ = 0;
    Difference difference_;
};
