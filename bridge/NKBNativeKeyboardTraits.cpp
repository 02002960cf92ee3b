// The choice of hidden view and its input traits for a show request.
#include "bridge/NKBKeyboardTraitTypes.h"
#include "bridge/NKBNativeKeyboard.h"
#include "bridge/NKBNativeKeyboardConfiguration.h"
#include "validation/NKBLineType.h"

namespace {

// Platform trait values.
constexpr int64_t platformKeyboardTypeDefault = 0;
// These are the only values ever passed to changeKeyboardType, through platformKeyboardType below.
constexpr int64_t platformKeyboardTypeAsciiCapable = 1;
constexpr int64_t platformKeyboardTypeUrl = 3;
constexpr int64_t platformKeyboardTypeNumberPad = 4;
constexpr int64_t platformKeyboardTypePhonePad = 5;
constexpr int64_t platformKeyboardTypeEmailAddress = 7;
constexpr int64_t platformKeyboardTypeDecimalPad = 8;

constexpr int64_t platformAutocapitalizationNone = 0;
constexpr int64_t platformAutocapitalizationWords = 1;
constexpr int64_t platformAutocapitalizationSentences = 2;
constexpr int64_t platformAutocapitalizationAllCharacters = 3;

constexpr int64_t platformReturnKeyDefault = 0;
constexpr int64_t platformReturnKeyGo = 1;
constexpr int64_t platformReturnKeyNext = 4;
constexpr int64_t platformReturnKeySearch = 6;
constexpr int64_t platformReturnKeySend = 7;
constexpr int64_t platformReturnKeyDone = 9;

constexpr int64_t platformAutocorrectionNo = 1;
constexpr int64_t platformAutocorrectionYes = 2;

// The platform keyboard type for the bridge's own numbering, none outside it.
std::optional<int64_t> platformKeyboardType(int32_t keyboardType) {
    // A value outside the table yields no type, and configureKeyboardType then leaves the view's
    // current keyboard type in place.
    switch (keyboardType) {
        case NKBKeyboardTypeDefault:
            return platformKeyboardTypeDefault;
        case NKBKeyboardTypeAsciiCapable:
            return platformKeyboardTypeAsciiCapable;
        case NKBKeyboardTypeDecimalPad:
            return platformKeyboardTypeDecimalPad;
        case NKBKeyboardTypeUrl:
            return platformKeyboardTypeUrl;
        case NKBKeyboardTypeNumberPad:
            return platformKeyboardTypeNumberPad;
        case NKBKeyboardTypePhonePad:
            return platformKeyboardTypePhonePad;
        case NKBKeyboardTypeEmailAddress:
            return platformKeyboardTypeEmailAddress;
        default:
            return std::nullopt;
    }
}

std::optional<int64_t> platformAutocapitalizationType(int32_t autocapitalizationType) {
    // As with the keyboard type, an unknown value leaves the view's setting untouched; the
    // bridge's Characters maps to the platform's all-characters.
    switch (autocapitalizationType) {
        case NKBAutocapitalizationTypeNone:
            return platformAutocapitalizationNone;
        case NKBAutocapitalizationTypeCharacters:
            return platformAutocapitalizationAllCharacters;
        case NKBAutocapitalizationTypeWords:
            return platformAutocapitalizationWords;
        case NKBAutocapitalizationTypeSentences:
            return platformAutocapitalizationSentences;
        default:
            return std::nullopt;
    }
}

// The default return key follows the field: a new line where the return key inserts one, Next
// where another field follows, Done otherwise. A value outside the table is the platform default.
int64_t platformReturnKeyType(int32_t returnKeyType, int32_t lineType, bool hasNext) {
    // For Default on a single line, hasNext gives Next and its absence gives Done; on
    // MultiLineNewline Default gives the platform default whatever hasNext says.
    switch (returnKeyType) {
        case NKBReturnKeyTypeDefault:
            if (lineType == NKBLineTypeMultiLineNewline) {
                return platformReturnKeyDefault;
            }
            return hasNext ? platformReturnKeyNext : platformReturnKeyDone;
        case NKBReturnKeyTypeGo:
            return platformReturnKeyGo;
        case NKBReturnKeyTypeSend:
            return platformReturnKeySend;
        case NKBReturnKeyTypeSearch:
            return platformReturnKeySearch;
        // Unlike the two functions above, an unknown value still yields a type, so the return key
        // is always written.
        default:
            return platformReturnKeyDefault;
    }
}

}  // namespace

void NKBNativeKeyboard::determineCurrentView(int32_t autofillType) {
    // Set from lineType_ before the view is chosen, and set even when an autofill view is chosen
    // instead of a multi-line one.
    multiline_ = lineType_ != NKBLineTypeSingleLine;

    std::shared_ptr<NKBInputView> chosen;
    // An autofill type picks its own view whatever the line type.
    switch (autofillType) {
        case NKBAutofillTypeUsername:
            chosen = usernameView_;
            break;
        case NKBAutofillTypePassword:
            chosen = passwordView_;
            break;
        case NKBAutofillTypeNewPassword:
            chosen = newpasswordView_;
            break;
        case NKBAutofillTypeOneTimeCode:
            chosen = oneTimeCodeView_;
            break;
        default:
            // Both branches become shared_ptr<NKBInputView> so the conditional has one type.
            chosen = multiline_ ? std::shared_ptr<NKBInputView>(multilineView_)
                                : std::shared_ptr<NKBInputView>(singleLineView_);
            break;
    }

    // When the same view stays current, nothing is resigned and the state is left as it is.
    if (chosen != currentView_) {
        // The state goes first, so that the will-hide raised by the resignation already finds it
        // and is not taken for a cancel.
        state_ = NKBKeyboardStatePendingReshow;
        // currentView_ is used without a null check, so a view must already be current on every
        // call.
        currentView_->loseFocus();
        currentView_ = std::move(chosen);
    }
}

void NKBNativeKeyboard::configureKeyboardType(const NKBKeyboardShowEvent& event) {
    // All values are read from the configuration up front. Each setter below writes to
    // currentView_, so the traits land on whichever view determineCurrentView last made current.
    const auto configuration = configurationOf(event);
    const int32_t keyboardType = configuration.keyboardType();
    const int32_t autocapitalizationType = configuration.autocapitalizationType();
    const bool autocorrection = configuration.autocorrection();
    const bool secure = configuration.secure();
    const bool hasNext = configuration.hasNext();
    const bool richTextEditing = configuration.richTextEditing();
    const int32_t lineType = configuration.lineType();
    const int32_t returnKeyType = configuration.returnKeyType();

    if (const auto platformType = platformKeyboardType(keyboardType)) {
        currentView_->changeKeyboardType(*platformType);
    }

    auto& shortcuts = currentView_->getShortcut();
    // Autocorrection and the shortcut bar's button groups go together: both are on only when asked
    // for on a field that is neither secure nor rich text. A secure field asking for
    // autocorrection gets No and empty groups.
    if (autocorrection && !secure && !richTextEditing) {
        currentView_->changeAutocorrectionType(platformAutocorrectionYes);
        // The groups come back from the stored originals, so a view emptied by an earlier show is
        // restored.
        shortcuts.setLeadingBarButtonGroups(originalLeadingBarButtonGroups_);
        shortcuts.setTrailingBarButtonGroups(originalTrailingBarButtonGroups_);
    } else {
        currentView_->changeAutocorrectionType(platformAutocorrectionNo);
        shortcuts.setLeadingBarButtonGroups({});
        shortcuts.setTrailingBarButtonGroups({});
    }

    // Written on every show, so a secure setting never carries over to the next field.
    currentView_->changeSecureTextEntry(secure);

    if (const auto platformType = platformAutocapitalizationType(autocapitalizationType)) {
        currentView_->changeAutocapitalizationType(*platformType);
    }

    currentView_->changeReturnKeyType(platformReturnKeyType(returnKeyType, lineType, hasNext));
}
