#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "bridge/NKBEditableText.h"
#include "bridge/NKBEngineKnowledge.h"
#include "bridge/NKBNativeKeyboardConfiguration.h"
#include "bridge/NKBTextMerge.h"
#include "bridge/NKBUnityCallback.h"
#include "validation/NKBTextValidator.h"

// The field being edited: its rules (validation kind, line type, character limit, emoji), the
// text and selection that engine and input last agreed on, the composition under way, and an edit
// held while an engine request is applied. It decides whether a user's edit may happen, validates
// and corrects it once it has happened, reports it to the engine, and writes the engine's pushes
// into the input. It knows the input only as NKBEditableText and the engine only as the callback
// table, so it runs without a platform. Main thread only.
//
// Marked text. An input method (Japanese, Chinese, Korean) shows the letters being composed as
// marked text until the player picks a candidate. Validating, rewriting or refusing them breaks
// the input method (the candidates vanish, letters double, a marked "k" is upper-cased before it
// becomes "か"), so while text is marked in the input:
//   - should-change: a change that starts a composition (nothing marked yet) follows the rules of
//     any insertion: a full field refuses it, emoji are refused where not allowed, and "\n" is the
//     done key as always. Once text is marked, every update of it is allowed: no limit check and
//     no emoji check (input methods offer emoji among their candidates), so the marked letters
//     may run past the limit. An update that replaces the whole marked range by nothing is the
//     input method withdrawing its letters, not a commit.
//   - did-change: no validation, no rewrite, no clearing of the undo history. The engine hears
//     the text and selection as they are (it draws the marked letters), preceded by the marked
//     range through the composition callback.
//   - the commit: the committed letters count as one insertion made when the composition began,
//     kept as any insertion is (below), then the whole text is validated and corrected as after
//     any edit, and reported, preceded once by the composition callback's -1, -1. Letters
//     withdrawn instead of committed end the composition the same way and leave the text around
//     them as it was. The committed letters are corrected at the commit itself, also while an
//     engine request holds the report back, because only then is it known which letters were
//     committed.
//   - leaving the field: finishComposition commits the marked letters and reports them at once.
//
// An insertion (a key, a paste, a fill, committed letters) keeps what the field allows: emoji
// are taken out where the field does not allow them (a key that is one is refused), line breaks
// become what the input holds, and the character limit counts what the field keeps once
// validated: the insertion is cut to what fits then (never inside a surrogate pair; refused when
// the field is already at the limit). The engine's texts keep their length.
//
// Line breaks: the input holds them as NKBLineBreaks makes them (none in a single-line input),
// the engine's texts and the player's edits alike.
//
// The engine's pushes are merged with the player's edits made since the text the push was made
// against (NKBTextMerge), both as the input holds the engine's texts, and whenever the field ends
// different from what the engine last knew, the engine is told. While letters are marked, a push
// that leaves them (an echo, a change apart from them) keeps them marked; one that changes them or
// moves the caret commits them first. No position inside a surrogate pair is written.
//
// Held edits. While an engine request is being applied a user's edit is neither validated nor
// reported; it is remembered instead, and handled later as an edit of the input as it then
// stands (handleHeldEdit). The return key that reports done handles a remembered edit first, so
// that the engine has the field's text before it hears done.
class NKBEditedField {
  public:
    // Writes one log line through the platform.
    using Log = std::function<void(const std::string& line)>;

    NKBEditedField(std::shared_ptr<const NKBUnityCallback> callbacks, Log log);

    // Takes the field's rules and its id from a show's configuration. Every report made from then
    // on names that field: finish the field being left first.
    void configure(const NKBNativeKeyboardConfiguration& configuration);

    // The engine's id of the field, or NKB_NO_FIELD when its show named none.
    int32_t fieldId() const { return fieldId_; }

    // What the engine knows of the field; thread-safe, so the engine's calls record their pushes
    // on their own threads.
    NKBEngineKnowledge& engineKnowledge() const { return engineKnowledge_; }

    // Puts the engine's text and selection into the input where they differ from what engine and
    // input last agreed on, or always when forced. A refused text leaves the agreed values as
    // they were; a refused selection leaves the agreed selection. Line breaks are written as the
    // input holds them, the selection following.
    void applyTextEditUpdate(NKBEditableText& input, const std::u16string& text,
                             int32_t selectionStartPosition, int32_t selectionEndPosition,
                             bool forced);

    // Applies an engine's push made against its base (none: the engine knew nothing), merged with
    // the player's edits made since (NKBTextMerge). A push equal to the last text reported after
    // it was made is an echo too: the player's letters typed after that report stay.
    void applyPush(NKBEditableText& input, const std::u16string& text,
                   int32_t selectionStartPosition, int32_t selectionEndPosition,
                   const NKBEngineKnowledge::Push& push);

    // After push `pushNumber` (a push or a show) is applied: when it is the engine's last and the
    // field holds other than what the engine knows, the field is reported. Not while an edit is
    // held: its own report follows.
    void reportIfEngineBehind(NKBEditableText& input, uint64_t pushNumber);

    // Before the field is left: commits the marked letters, and reports the commit (or an edit
    // held back) now, ahead of whatever follows.
    void finishComposition(NKBEditableText& input);

    // Whether the user's edit replacing `length` units at `location` by `replacement` may happen.
    // "\n" in a field whose line type takes no new line is refused and reported as done.
    bool shouldChangeText(NKBEditableText& input, uint64_t location, uint64_t length,
                          const std::u16string& replacement);

    // The user's edit has happened: validated, corrected and reported, or held while
    // `requestBeingApplied`.
    void textDidChange(NKBEditableText& input, bool requestBeingApplied);

    // Handles an edit remembered while an engine request was applied, on the input as it stands;
    // nothing when no edit is remembered.
    void handleHeldEdit(NKBEditableText& input);

    // A value that replaces the whole text of a field no input stands on (a password manager
    // fills a declared field): allowed, cut, validated and corrected by these rules as the
    // player's edit of a focused input would be, and reported with the field's id. The field
    // keeps its text when the value is refused. Returns the field's text afterwards.
    std::u16string fill(const std::u16string& before, const std::u16string& value, bool multiline);

    // The delete key, reported as a special key.
    void deleteKeyPressed() const;

    int32_t lineType() const { return lineType_; }
    // The limit of the player's edits in UTF-16 units; 0 for none.
    uint64_t characterLimit() const { return characterLimit_; }
    // An edit waits to be handled (handleHeldEdit).
    bool holdsEdit() const { return editHeld_; }

  private:
    // The marked letters last seen in the input and where they start, while the input method
    // composes.
    struct Composition {
        int64_t start = 0;
        std::u16string letters;
    };

    // A push of the text it was made against, while the player has changed it: when the push
    // moves the selection the engine knew, the player's letters stay and the selection goes
    // where the push puts it, moved with the player's change.
    void moveCaret(NKBEditableText& input, const NKBEngineKnowledge::Push& push,
                   const NKBTextWithSelection& made);

    // A push while letters are marked: when it leaves them (an echo, or a change apart from
    // them), writes it around them, keeps them marked and reports the field; false when the push
    // touches them (or moves the caret away), which ends the composition first.
    bool keepComposition(NKBEditableText& input, const NKBTextRange& marked,
                         const NKBTextMerge::Result& merged, const NKBTextWithSelection& made);

    // A commit of marked text: its letters are kept as keepWhatFits keeps an insertion.
    void correctCommit(NKBEditableText& input, const Composition& composition);

    // The player's insertion of `inserted` units at `start` (a key, a paste, a fill, committed
    // letters), as the field keeps it: emoji taken out when `stripEmoji`, line breaks as the
    // input holds them, then cut to what fits the character limit once validated, so that the
    // limit counts what the field keeps.
    void keepWhatFits(NKBEditableText& input, size_t start, size_t inserted, bool stripEmoji);

    // Units of `insertion` that fit the limit between `prefix` and `suffix` once the whole is
    // validated, never ending inside a surrogate pair.
    size_t unitsThatFit(std::u16string_view prefix, std::u16string_view insertion,
                        std::u16string_view suffix);

    // Writes the input's line breaks as it holds them, where the units outside [first, last) hold
    // them so already.
    void normalizeLineBreaks(NKBEditableText& input, size_t first, size_t last);

    // Tells the engine the text and selection, which become the agreed values.
    void report(const std::u16string& text, int32_t start, int32_t end);

    // Corrects the input's text, its `length` units at `start` becoming `replacement`, the caret
    // keeping its distance from the end of the text (logged when the platform refuses it).
    void correctText(NKBEditableText& input, int32_t selectionStart, size_t start, size_t length,
                     std::u16string_view replacement);

    // Validates and corrects the user's edit (unless text is marked) and reports it, with the
    // marked range or the end of the composition first.
    void reportUserEdit(NKBEditableText& input);

    std::shared_ptr<const NKBUnityCallback> unityCallback_;
    mutable NKBEngineKnowledge engineKnowledge_;
    Log log_;
    NKBTextValidator textValidator_;

    int32_t fieldId_ = NKB_NO_FIELD;
    int32_t characterValidation_ = 0;
    int32_t lineType_ = 0;
    bool emojisAllowed_ = false;
    uint64_t characterLimit_ = 0;

    // The text engine and input last agreed on: lastText_, or while lastTextReported_ the last
    // report, which the engine knowledge holds as it is (a key's report copies it once).
    std::optional<std::u16string> lastText_;
    bool lastTextReported_ = false;
    int32_t lastSelectionStartPosition_ = 0;
    int32_t lastSelectionEndPosition_ = 0;

    std::optional<Composition> composition_;
    // The input method asked to replace all its marked letters by nothing: they are withdrawn.
    bool compositionWithdrawn_ = false;
    // The edit allowed in should-change: where its units start, how many were inserted, the
    // length of the text it leaves and whether emoji are to be taken out of it.
    struct Edit {
        size_t start = 0;
        size_t inserted = 0;
        size_t length = 0;
        bool stripEmoji = false;
    };
    std::optional<Edit> pendingEdit_;
    // The engine has been told of a marked range and not yet of the composition's end.
    bool compositionReported_ = false;
    // A user's edit happened while an engine request was being applied.
    bool editHeld_ = false;
};
