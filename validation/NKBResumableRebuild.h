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
};
