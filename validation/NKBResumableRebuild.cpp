#include "validation/NKBResumableRebuild.h"

#include <algorithm>
#include <functional>
#include <limits>

#include "util/CodePoints.h"
#include "util/Extensions.h"
#include "validation/NKBCharacterValidation.h"
#include "validation/NKBLineType.h"

namespace {

// Input units between two saved checkpoints: a rebuild that resumes redoes fewer than this many
// units before the first one that changed.
constexpr size_t checkpointInterval = 128;
constexpr size_t unitCount = 0x10000;
constexpr int32_t maxTextLength = std::numeric_limits<int32_t>::max();

// One tight loop per kind: the rules inline, the accepted text as running state.
template <Counting counting, class Judge>
void rebuildUnits(std::u16string_view units, bool keepLineBreaks, RebuildState& state,
                  char16_t* out, Judge judge) {
    RunningText<counting> text(state, nullptr, nullptr, nullptr, 0);
    for (const char16_t ch : units) {
        if (!keepLineBreaks && KindRules::isLineBreak(ch)) {
            continue;
        }
        const char16_t result = judge(ch, text);
        if (result != 0) {
            *out++ = result;
            text.append(result);
        }
    }
    state = text.state();
}

// Writes a judged character (a surrogate pair above U+FFFF) to the result and the running text,
// as long as the text stays within its greatest length; answers where the result goes on.
template <class Text>
char16_t* appendJudged(char32_t result, Text& text, char16_t* out) {
    if (CodePoints::isSupplementary(result)) [[unlikely]] {
        if (text.length() <= maxTextLength - 2) {
            *out++ = CodePoints::highOf(result);
            *out++ = CodePoints::lowOf(result);
            text.appendSupplementary(result);
        }
    } else if (text.length() < maxTextLength) {
        *out++ = static_cast<char16_t>(result);
        text.append(static_cast<char16_t>(result));
    }
    return out;
}

// The loop of the name and sentence kinds, which judge characters: a surrogate pair as its code
// point, a lone surrogate as itself. The rebuild never cuts a text into stretches right after a
// high surrogate (see splitsCharacter), so a pair is always whole inside one stretch.
template <class Judge>
void rebuildCodePoints(std::u16string_view units, bool keepLineBreaks, RebuildState& state,
                       char16_t* out, Judge judge) {
    RunningText<Counting::None> text(state, nullptr, nullptr, nullptr, 0);
    const size_t size = units.size();
    for (size_t i = 0; i < size; ++i) {
        const char16_t unit = units[i];
        char32_t ch = unit;
        if (CodePoints::isHighSurrogate(unit) && i + 1 < size &&
            CodePoints::isLowSurrogate(units[i + 1])) [[unlikely]] {
            ch = CodePoints::join(unit, units[++i]);
        } else if (!keepLineBreaks && KindRules::isLineBreak(unit)) {
            continue;
        }
        const char32_t result = judge(ch, text);
        if (result == 0) {
            continue;
        }
        out = appendJudged(result, text, out);
    }
    state = text.state();
}

// The loop of the custom rules, which judge characters: a surrogate pair as its code point, split
// neither by the rebuild's stretches (a high surrogate at the end of one waits in the state for
// the next) nor by the result. A lone surrogate is half of no character and is dropped unjudged.
template <Counting counting, class Judge>
void rebuildCharacters(std::u16string_view units, bool keepLineBreaks, RebuildState& state,
                       int32_t* tally, std::unordered_map<char32_t, int32_t>* supplementaryTally,
                       const std::vector<char32_t>* countedUnits, char16_t* out, Judge judge) {
    RunningText<counting> text(state, tally, supplementaryTally,
                               countedUnits ? countedUnits->data() : nullptr,
                               countedUnits ? countedUnits->size() : 0);
    char16_t pendingHigh = state.pendingHigh;
    for (const char16_t unit : units) {
        char32_t ch = unit;
        if (CodePoints::isSurrogate(unit)) [[unlikely]] {
            if (CodePoints::isHighSurrogate(unit)) {
                pendingHigh = unit;
                continue;
            }
            if (pendingHigh == 0) {
                continue;
            }
            ch = CodePoints::join(pendingHigh, unit);
        } else if (!keepLineBreaks && KindRules::isLineBreak(unit)) {
            pendingHigh = 0;
            continue;
        }
        pendingHigh = 0;
        const char32_t result = judge(ch, text);
        if (result == 0) {
            continue;
        }
        out = appendJudged(result, text, out);
    }
    state = text.state();
    state.pendingHigh = pendingHigh;
}

bool overlaps(std::u16string_view text, const std::u16string& buffer) {
    const std::less<const char16_t*> before;
    return !text.empty() && before(text.data(), buffer.data() + buffer.capacity()) &&
           before(buffer.data(), text.data() + text.size());
}

bool started(const RebuildState& state) {
    return state.length > 0;
}

// Whether two started states end on the same character: the last unit, or the pair of the last two.
bool samePreviousCharacter(const RebuildState& a, const RebuildState& b) {
    return a.previous == b.previous &&
           (!CodePoints::isLowSurrogate(a.previous) || a.beforePrevious == b.beforePrevious);
}

// The kinds that judge characters whole: their rebuild is never cut right after a high surrogate.
bool judgesCharacters(int32_t validation) {
    return validation == NKBCharacterValidationName || validation == NKBCharacterValidationSentence;
}

}  // namespace

NKBResumableRebuild::NKBResumableRebuild() = default;
NKBResumableRebuild::~NKBResumableRebuild() = default;
NKBResumableRebuild::NKBResumableRebuild(NKBResumableRebuild&&) noexcept = default;
NKBResumableRebuild& NKBResumableRebuild::operator=(NKBResumableRebuild&&) noexcept = default;

static_assert(NKBCharacterValidator::maxCountedUnits <= RebuildState{}.counts.size());

Counting NKBResumableRebuild::counting(size_t longest) const {
    const NKBCharacterValidator* const rules = settings_.validator.get();
    if (settings_.validation != NKBCharacterValidationCustom || rules == nullptr ||
        !rules->readsOccurrences()) {
        return Counting::None;
    }
    if (rules->countedUnits()) {
        return Counting::Few;
    }
    // No count in texts this short reaches a test's turning point.
    return static_cast<int64_t>(longest) <= rules->firstDecisiveCount() ? Counting::None
                                                                        : Counting::All;
}

void NKBResumableRebuild::run(const RebuildSettings& settings, Counting counting,
                              std::u16string_view units, RebuildState& state, char16_t* out) {
    const bool keep = settings.lineType == NKBLineTypeMultiLineNewline;
    const auto same = [](char16_t ch, const auto& /*text*/) { return ch; };
    switch (settings.validation) {
        case NKBCharacterValidationNone:
            rebuildUnits<Counting::None>(units, keep, state, out, same);
            return;
        case NKBCharacterValidationInteger:
        case NKBCharacterValidationDecimal: {
            const bool minusAnywhere = settings.minusAnywhere;
            const bool decimal = settings.validation == NKBCharacterValidationDecimal;
            rebuildUnits<Counting::None>(
                units, keep, state, out, [&](char16_t ch, const auto& text) {
                    return KindRules::number(ch, text, text.length(), minusAnywhere, decimal);
                });
            return;
        }
        case NKBCharacterValidationAlphanumeric:
            rebuildUnits<Counting::None>(units, keep, state, out, [](char16_t ch, const auto&) {
                return KindRules::alphanumeric(ch);
            });
            return;
        case NKBCharacterValidationName:
            rebuildCodePoints(units, keep, state, out, [](char32_t ch, const auto& text) {
                return KindRules::name(ch, text, text.length());
            });
            return;
        case NKBCharacterValidationEmailAddress:
            rebuildUnits<Counting::None>(
                units, keep, state, out, [](char16_t ch, const auto& text) {
                    return KindRules::emailAddress(ch, text, text.length());
                });
            return;
        case NKBCharacterValidationIPAddress:
            rebuildUnits<Counting::None>(
                units, keep, state, out,
                [](char16_t ch, const auto& text) { return KindRules::ipAddress(ch, text); });
            return;
        case NKBCharacterValidationSentence:
            rebuildCodePoints(units, keep, state, out, [](char32_t ch, const auto& text) {
                return KindRules::sentence(ch, text, text.length());
            });
            return;
        case NKBCharacterValidationCustom: {
            const NKBCharacterValidator* const rules = settings.validator.get();
            const auto judge = [rules](char32_t ch, const auto& text) {
                return rules->judge(ch, text, text.length());
            };
            int32_t* const tally = tally_.get();
            auto* const supplementary = &supplementaryTally_;
            const std::vector<char32_t>* const none = nullptr;
            if (rules == nullptr) {
                rebuildUnits<Counting::None>(units, keep, state, out, same);
            } else if (counting == Counting::All) {
                rebuildCharacters<Counting::All>(units, keep, state, tally, supplementary, none,
                                                 out, judge);
            } else if (counting == Counting::Few) {
                const auto* const counted = &*rules->countedUnits();
                rebuildCharacters<Counting::Few>(units, keep, state, tally, supplementary, counted,
                                                 out, judge);
            } else {
                rebuildCharacters<Counting::None>(units, keep, state, tally, supplementary, none,
                                                  out, judge);
            }
            return;
        }
        default:
            rebuildUnits<Counting::None>(units, keep, state, out,
                                         [](char16_t, const auto&) { return char16_t{0}; });
            return;
    }
}

bool NKBResumableRebuild::decideAlike(Counting counting, const RebuildState& a,
                                      const RebuildState& b) const {
    const bool sameStart = started(a) == started(b);
    switch (settings_.validation) {
        case NKBCharacterValidationInteger:
            return sameStart;
        case NKBCharacterValidationDecimal:
            return sameStart && (a.dotCount > 0) == (b.dotCount > 0);
        case NKBCharacterValidationName:
            return sameStart && (!started(a) || samePreviousCharacter(a, b)) &&
                   a.hasApostrophe == b.hasApostrophe;
        case NKBCharacterValidationEmailAddress:
            return a.hasAt == b.hasAt &&
                   (started(a) && a.previous == u'.') == (started(b) && b.previous == u'.');
        case NKBCharacterValidationIPAddress: {
            // Without a dot the length counts (up to 3); after one, the units since the last dot.
            const auto group = [](const RebuildState& s) {
                return std::min(s.dotCount == 0 ? s.length : s.length - 1 - s.lastDot, 3);
            };
            return a.dotCount == b.dotCount && group(a) == group(b);
        }
        case NKBCharacterValidationSentence:
            return std::min(a.length, 2) == std::min(b.length, 2) &&
                   (a.length < 1 || a.previous == b.previous) &&
                   (a.length < 2 || a.beforePrevious == b.beforePrevious);
        case NKBCharacterValidationCustom: {
            const NKBCharacterValidator* const rules = settings_.validator.get();
            if (rules == nullptr) {
                return true;
            }
            return a.pendingHigh == b.pendingHigh &&
                   (counting == Counting::All || a.counts == b.counts) &&
                   (!rules->readsPosition() || a.length == b.length) &&
                   (!rules->readsPrevious() ||
                    (sameStart && (!started(a) || samePreviousCharacter(a, b))));
        }
        default:
            // No state is read: nothing, alphanumeric and the kinds outside the table.
            return true;
    }
}

void NKBResumableRebuild::tallyPrefix(int32_t length) {
    const auto prefix = static_cast<size_t>(length);
    if (!tally_) {
        tally_ = std::make_unique<int32_t[]>(unitCount);
        tallyLength_ = 0;
    }
    int32_t* const tally = tally_.get();
    const char16_t* const units = result_.data();
    // The result of custom rules holds whole pairs only, and the ends are between characters.
    const auto countAt = [&](size_t index, int32_t delta) {
        if (CodePoints::isHighSurrogate(units[index])) {
            supplementaryTally_[CodePoints::join(units[index], units[index + 1])] += delta;
            return size_t{2};
        }
        tally[units[index]] += delta;
        return size_t{1};
    };
    const auto countBefore = [&](size_t end, int32_t delta) {
        if (CodePoints::isLowSurrogate(units[end - 1])) {
            supplementaryTally_[CodePoints::join(units[end - 2], units[end - 1])] += delta;
            return size_t{2};
        }
        tally[units[end - 1]] += delta;
        return size_t{1};
    };
    const size_t distance = tallyLength_ < 0 ? SIZE_MAX
                            : static_cast<size_t>(tallyLength_) > prefix
                                ? static_cast<size_t>(tallyLength_) - prefix
                                : prefix - static_cast<size_t>(tallyLength_);
    if (distance <= prefix + unitCount / 8) {
        // Cheaper to move the tally's end to the prefix's than to count the prefix afresh.
        for (auto i = static_cast<size_t>(tallyLength_); i > prefix;) {
            i -= countBefore(i, -1);
        }
        for (auto i = static_cast<size_t>(tallyLength_); i < prefix;) {
            i += countAt(i, 1);
        }
    } else {
        std::fill_n(tally, unitCount, 0);
        supplementaryTally_.clear();
        for (size_t i = 0; i < prefix;) {
            i += countAt(i, 1);
        }
    }
    tallyLength_ = static_cast<int64_t>(prefix);
}

void NKBResumableRebuild::rebuild(const RebuildSettings& settings, std::u16string_view input) {
    if (overlaps(input, input_) || overlaps(input, result_) || overlaps(input, segment_)) {
        const std::u16string copy(input);
        rebuild(settings, copy);
        return;
    }
    if (!saved_ || !(settings == settings_)) {
        settings_ = settings;
        input_.clear();
        result_.clear();
        checkpoints_.assign(1, Checkpoint{});
        tallyLength_ = -1;
        highestCountBound_ = 0;
        samePrefix_ = 0;
        sameSuffix_ = 0;
        saved_ = true;
    }
    const size_t oldSize = input_.size();
    const size_t oldResultSize = result_.size();
    const Counting counting = this->counting(std::max(oldSize, input.size()));
    const bool tallied = counting == Counting::All;
    const size_t prefix = Extensions::commonPrefixLength(input_, input);
    const size_t suffix = Extensions::commonSuffixLength(std::u16string_view(input_).substr(prefix),
                                                         input.substr(prefix));

    // Go on from the last checkpoint inside the common start; the first one is at 0.
    const auto resume = std::prev(std::upper_bound(
        checkpoints_.begin(), checkpoints_.end(), prefix,
        [](size_t index, const Checkpoint& checkpoint) { return index < checkpoint.inputIndex; }));
    const size_t start = resume->inputIndex;
    RebuildState state = resume->state;
    const int32_t startLength = state.length;
    if (tallied) {
        tallyPrefix(startLength);
    }
    state.highestCount = 0;
    const int64_t firstDecisiveCount =
        tallied ? settings_.validator->firstDecisiveCount() : int64_t{0};
    // With every unit counted, the rest of the last result holds only while no count, in either
    // text, can reach a test's turning point: the counts of the rest differ from the last ones by
    // at most the units this rebuild has placed.
    const auto meets = [&](const RebuildState& meeting) {
        return decideAlike(counting, state, meeting) &&
               (!tallied || highestCountBound_ + (state.length - startLength) < firstDecisiveCount);
    };

    // Checkpoints of the last rebuild inside the common end, not before the resume point: where
    // the rebuild meets one in a state that decides alike, the rest is the last result's.
    const auto shift = static_cast<ptrdiff_t>(input.size()) - static_cast<ptrdiff_t>(oldSize);
    const auto firstMeeting =
        std::max(static_cast<ptrdiff_t>(oldSize - suffix), static_cast<ptrdiff_t>(start) - shift);
    auto candidate =
        std::lower_bound(resume, checkpoints_.end(), firstMeeting,
                         [](const Checkpoint& checkpoint, ptrdiff_t index) {
                             return static_cast<ptrdiff_t>(checkpoint.inputIndex) < index;
                         });
    const auto meetingIndex = [&] {
        return static_cast<size_t>(static_cast<ptrdiff_t>(candidate->inputIndex) + shift);
    };

    // Room for a replacement that writes a character of one unit as a pair.
    const size_t widening = settings_.validation == NKBCharacterValidationCustom &&
                                    settings_.validator && settings_.validator->widens()
                                ? 2
                                : 1;
    segment_.resize((input.size() - start) * widening);
    newCheckpoints_.clear();
    // For the kinds that judge characters, a stretch, a checkpoint or a meeting never falls right
    // after a high surrogate, whose low half may follow (now or after a later edit): what is
    // saved or compared there is always the state between two whole characters.
    const bool wholeCharacters = judgesCharacters(settings_.validation);
    const auto splitsCharacter = [&](size_t at) {
        return wholeCharacters && at > 0 && at < input.size() &&
               CodePoints::isHighSurrogate(input[at - 1]);
    };
    size_t index = start;
    size_t nextCheckpoint = start + checkpointInterval;
    bool met = false;
    while (index < input.size() && state.length < maxTextLength) {
        while (candidate != checkpoints_.end() && splitsCharacter(meetingIndex())) {
            ++candidate;
        }
        size_t end = std::min(input.size(), nextCheckpoint);
        if (candidate != checkpoints_.end()) {
            end = std::min(end, meetingIndex());
        }
        end = std::min(end, index + static_cast<size_t>(maxTextLength - state.length));
        while (splitsCharacter(end)) {
            ++end;
        }
        run(settings_, counting, input.substr(index, end - index), state,
            segment_.data() + (state.length - startLength));
        index = end;
        if (candidate != checkpoints_.end() && index == meetingIndex()) {
            if (meets(candidate->state)) {
                met = true;
                break;
            }
            ++candidate;
        }
        if (index >= nextCheckpoint &&
            !(wholeCharacters && CodePoints::isHighSurrogate(input[index - 1]))) {
            newCheckpoints_.push_back({index, state});
            nextCheckpoint = index + checkpointInterval;
        }
    }
    // With no unit to redo, the rebuild meets a checkpoint where it starts or nowhere.
    if (!met && candidate != checkpoints_.end() && index == input.size() &&
        meetingIndex() == index && meets(candidate->state)) {
        met = true;
    }

    const auto produced = static_cast<size_t>(state.length - startLength);
    Kept kept{.start = start,
              .startLength = static_cast<size_t>(startLength),
              .inputSuffix = suffix,
              .oldInputSize = oldSize,
              .oldResultSize = oldResultSize};
    if (met) {
        const RebuildState meeting = candidate->state;
        kept.met = true;
        kept.oldMeetingInput = candidate->inputIndex;
        kept.oldMeetingResult = static_cast<size_t>(meeting.length);
        kept.meetingInput = meetingIndex();
        kept.meetingResult = static_cast<size_t>(startLength) + produced;
        result_.replace(static_cast<size_t>(startLength),
                        static_cast<size_t>(meeting.length - startLength), segment_.data(),
                        produced);
        const int32_t lengthShift = state.length - meeting.length;
        for (auto old = candidate; old != checkpoints_.end(); ++old) {
            Checkpoint moved = *old;
            moved.inputIndex = static_cast<size_t>(static_cast<ptrdiff_t>(old->inputIndex) + shift);
            moved.state.length += lengthShift;
            moved.state.dotCount += state.dotCount - meeting.dotCount;
            moved.state.lastDot = old->state.lastDot >= meeting.length
                                      ? old->state.lastDot + lengthShift
                                      : state.lastDot;
            const int32_t since = old->state.length - meeting.length;
            if (since < 1) {
                moved.state.previous = state.previous;
            }
            if (since < 2) {
                moved.state.beforePrevious = since < 1 ? state.beforePrevious : state.previous;
            }
            newCheckpoints_.push_back(moved);
        }
    } else {
        result_.resize(static_cast<size_t>(startLength));
        result_.append(segment_.data(), produced);
    }
    checkpoints_.erase(std::next(resume), checkpoints_.end());
    checkpoints_.insert(checkpoints_.end(), newCheckpoints_.begin(), newCheckpoints_.end());
    input_.replace(prefix, oldSize - suffix - prefix,
                   input.substr(prefix, input.size() - suffix - prefix));
    findDifference(input, kept);
    if (!tallied) {
        tallyLength_ = -1;
        highestCountBound_ = static_cast<int64_t>(result_.size());
    } else if (met) {
        tallyLength_ = startLength + static_cast<int64_t>(produced);
        highestCountBound_ += static_cast<int64_t>(produced);
    } else {
        tallyLength_ = static_cast<int64_t>(result_.size());
        highestCountBound_ = std::max<int64_t>(highestCountBound_, state.highestCount);
        if (highestCountBound_ + 2 * static_cast<int64_t>(checkpointInterval) >=
            firstDecisiveCount) {
            // The bound only grows from meeting to meeting and now stands in the way of the next:
            // with the whole result counted, take the exact highest count again.
            highestCountBound_ = *std::max_element(tally_.get(), tally_.get() + unitCount);
            for (const auto& [codePoint, count] : supplementaryTally_) {
                highestCountBound_ = std::max<int64_t>(highestCountBound_, count);
            }
        }
    }
}

void NKBResumableRebuild::findDifference(std::u16string_view input, const Kept& kept) {
    const std::u16string_view result(result_);
    const size_t inputSize = input.size();
    const size_t resultSize = result.size();

    // The start. Before the resume point both texts are the last ones: where they differed there,
    // they still do; else they are compared on through what was redone, and where both reach the
    // last result's rest at one index they agree into it as far as the last texts did.
    const size_t unchanged = std::min(kept.start, kept.startLength);
    size_t same = samePrefix_;
    if (same >= unchanged) {
        size_t end = std::min(inputSize, resultSize);
        if (kept.met) {
            end = std::min(end, std::max(kept.meetingInput, kept.meetingResult));
        }
        same =
            unchanged + Extensions::commonPrefixLength(input.substr(unchanged, end - unchanged),
                                                       result.substr(unchanged, end - unchanged));
        if (kept.met && same == kept.meetingInput && same == kept.meetingResult &&
            kept.oldMeetingInput == kept.oldMeetingResult && samePrefix_ >= kept.oldMeetingInput) {
            same += samePrefix_ - kept.oldMeetingInput;
        }
    }

    // The end, counted from the end. The last units of the input that the last input ended with,
    // and the last result's rest that was taken over: where the last texts differed inside both,
    // they still do. Else the texts are compared back through what was redone; before the resume
    // point both are the last texts again, and when both changed size alike they agree back as
    // far as the last texts did.
    const size_t keptEnd =
        std::min(kept.inputSuffix, kept.met ? kept.oldResultSize - kept.oldMeetingResult : 0);
    size_t sameEnd = sameSuffix_;
    if (sameEnd >= keptEnd) {
        const size_t redone =
            std::min({std::max(inputSize - kept.start, resultSize - kept.startLength), inputSize,
                      resultSize});
        sameEnd = keptEnd + Extensions::commonSuffixLength(
                                input.substr(inputSize - redone, redone - keptEnd),
                                result.substr(resultSize - redone, redone - keptEnd));
        const auto inputShift =
            static_cast<ptrdiff_t>(kept.oldInputSize) - static_cast<ptrdiff_t>(inputSize);
        const auto resultShift =
            static_cast<ptrdiff_t>(kept.oldResultSize) - static_cast<ptrdiff_t>(resultSize);
        const bool pastRedone = sameEnd == redone && inputSize - redone <= kept.start &&
                                resultSize - redone <= kept.startLength;
        if (pastRedone && inputShift == resultShift &&
            static_cast<ptrdiff_t>(sameSuffix_) - inputShift >= static_cast<ptrdiff_t>(redone)) {
            sameEnd = static_cast<size_t>(static_cast<ptrdiff_t>(sameSuffix_) - inputShift);
        }
    }

    // Between the two, the texts are compared unit by unit, which trims the span.
    const size_t shorter = std::min(inputSize, resultSize);
    size_t start = std::min(same, shorter);
    size_t end = std::min(sameEnd, shorter - start);
    start += Extensions::commonPrefixLength(input.substr(start, inputSize - end - start),
                                            result.substr(start, resultSize - end - start));
    end += Extensions::commonSuffixLength(input.substr(start, inputSize - end - start),
                                          result.substr(start, resultSize - end - start));
    samePrefix_ = start;
    sameSuffix_ = std::max(std::min(sameEnd, shorter), end);
    difference_ = {start, inputSize - end, resultSize - end};
}
