// The hidden views, the choice among them for a show request, and their input traits.
#include "bridge/NKBHiddenInputs.h"

#include <optional>
#include <string>
#include <utility>

#include "bridge/NKBKeyboardTraitTypes.h"
#include "platform/InputTraits.h"
#include "validation/NKBLineType.h"

namespace {

// The content types that let the platform's autofill recognise a field.
constexpr const char* contentTypeUsername = "username";
constexpr const char* contentTypePassword = "password";
constexpr const char* contentTypeNewPassword = "new-password";
constexpr const char* contentTypeOneTimeCode = "one-time-code";

// The platform keyboard type for the bridge's own numbering, none outside it.
std::optional<platform::KeyboardType> platformKeyboardType(int32_t keyboardType) {
    // A value outside the bridge's numbering gives none. configureKeyboardType then leaves the
    // view's current keyboard type, and traitsFor keeps the default of a fresh FieldTraits.
    switch (keyboardType) {
        case NKBKeyboardTypeDefault:
            return platform::KeyboardTypeDefault;
        case NKBKeyboardTypeAsciiCapable:
            return platform::KeyboardTypeAsciiCapable;
        case NKBKeyboardTypeDecimalPad:
            return platform::KeyboardTypeDecimalPad;
        case NKBKeyboardTypeUrl:
            return platform::KeyboardTypeUrl;
        case NKBKeyboardTypeNumberPad:
            return platform::KeyboardTypeNumberPad;
        case NKBKeyboardTypePhonePad:
            return platform::KeyboardTypePhonePad;
        case NKBKeyboardTypeEmailAddress:
            return platform::KeyboardTypeEmailAddress;
        default:
            return std::nullopt;
    }
}

std::optional<platform::AutocapitalizationType> platformAutocapitalizationType(
    int32_t autocapitalizationType) {
    // Same pattern as the keyboard type; the bridge's Characters is the platform's AllCharacters.
    switch (autocapitalizationType) {
        case NKBAutocapitalizationTypeNone:
            return platform::AutocapitalizationTypeNone;
        case NKBAutocapitalizationTypeCharacters:
            return platform::AutocapitalizationTypeAllCharacters;
        case NKBAutocapitalizationTypeWords:
            return platform::AutocapitalizationTypeWords;
        case NKBAutocapitalizationTypeSentences:
            return platform::AutocapitalizationTypeSentences;
        default:
            return std::nullopt;
    }
}

// The default return key follows the field: a new line where the return key inserts one, Next
// where another field follows, Done otherwise. A value outside the table is the platform default.
platform::ReturnKeyType platformReturnKeyType(int32_t returnKeyType, int32_t lineType,
                                              bool hasNext) {
    switch (returnKeyType) {
        case NKBReturnKeyTypeDefault:
            // Only a multi-line field whose return key inserts a new line keeps the platform
            // default. A single-line field with hasNext true gets Next; with hasNext false it gets
            // Done.
            if (lineType == NKBLineTypeMultiLineNewline) {
                return platform::ReturnKeyTypeDefault;
            }
            return hasNext ? platform::ReturnKeyTypeNext : platform::ReturnKeyTypeDone;
        case NKBReturnKeyTypeGo:
            return platform::ReturnKeyTypeGo;
        case NKBReturnKeyTypeSend:
            return platform::ReturnKeyTypeSend;
        case NKBReturnKeyTypeSearch:
            return platform::ReturnKeyTypeSearch;
        default:
            return platform::ReturnKeyTypeDefault;
    }
}

}  // namespace

NKBHiddenInputs::NKBHiddenInputs(platform::Window& window,
                                 const std::shared_ptr<NKBHiddenInputsDelegate>& delegate) {
    // Outside the visible area: left of the origin by twice their width, stacked upwards.
    usernameView_ = makeSingleLineView(window, delegate, {-500, 0, 250, 50}, contentTypeUsername);
    passwordView_ = makeSingleLineView(window, delegate, {-500, -50, 250, 50}, contentTypePassword);
    newpasswordView_ =
        makeSingleLineView(window, delegate, {-500, -100, 250, 50}, contentTypeNewPassword);
    oneTimeCodeView_ =
        makeSingleLineView(window, delegate, {-500, -150, 250, 50}, contentTypeOneTimeCode);
    singleLineView_ = makeSingleLineView(window, delegate, {-500, -200, 250, 50}, {});
    // The multi-line view is built here rather than by makeSingleLineView. It gets the text-view
    // delegate, no editing-changed target and no content type.
    multilineView_ = std::make_shared<NKBMultilineView>(platform::Rect{-500, -250, 250, 50});
    multilineView_->setDelegate(std::weak_ptr<platform::TextViewDelegate>(delegate));
    multilineView_->setMyDelegate(std::weak_ptr<NKBMultilineViewDelegate>(delegate));
    window.addSubview(multilineView_);

    // The shortcut groups are captured while the single-line view is still untouched.
    // configureKeyboardType may empty them later, and these copies are what it puts back.
    currentView_ = singleLineView_;
    auto& shortcuts = singleLineView_->getShortcut();
    originalLeadingBarButtonGroups_ = shortcuts.leadingBarButtonGroups();
    originalTrailingBarButtonGroups_ = shortcuts.trailingBarButtonGroups();
}

std::shared_ptr<NKBSingleLineView> NKBHiddenInputs::makeSingleLineView(
    platform::Window& window, const std::shared_ptr<NKBHiddenInputsDelegate>& delegate,
    platform::Rect frame, std::string contentType) {
    auto view = std::make_shared<NKBSingleLineView>(frame);
    view->setDelegate(std::weak_ptr<platform::TextFieldDelegate>(delegate));
    view->setMyDelegate(std::weak_ptr<NKBSingleLineViewDelegate>(delegate));
    // The event target holds the delegate weakly as well, so no view keeps the delegate alive.
    // Once the delegate is gone, the editing-changed event is dropped.
    const std::weak_ptr<NKBHiddenInputsDelegate> weakDelegate = delegate;
    view->addTarget(
        weakDelegate,
        [weakDelegate](platform::TextField& textField) {
            if (const auto target = weakDelegate.lock()) {
                target->textFieldDidChange(textField);
            }
        },
        platform::ControlEventEditingChanged);
    // An empty content type, as passed for the plain single-line view, sets none and leaves the
    // platform's own.
    if (!contentType.empty()) {
        view->setTextContentType(std::move(contentType));
    }
    window.addSubview(view);
    return view;
}

std::shared_ptr<NKBInputView> NKBHiddenInputs::viewFor(int32_t autofillType,
                                                       int32_t lineType) const {
    // The autofill kind outranks the line type: a password field declared multi-line still gets
    // the single-line password view.
    switch (autofillType) {
        case NKBAutofillTypeUsername:
            return usernameView_;
        case NKBAutofillTypePassword:
            return passwordView_;
        case NKBAutofillTypeNewPassword:
            return newpasswordView_;
        case NKBAutofillTypeOneTimeCode:
            return oneTimeCodeView_;
        default:
            // Any line type other than single-line, unknown values included, picks the multi-line
            // view.
            if (lineType != NKBLineTypeSingleLine) {
                return multilineView_;
            }
            return singleLineView_;
    }
}

void NKBHiddenInputs::makeCurrent(std::shared_ptr<NKBInputView> view) {
    // Focus is only taken from the outgoing view here; giving focus to the new view is left to the
    // caller.
    currentView_->loseFocus();
    currentView_ = std::move(view);
}

void NKBHiddenInputs::configureKeyboardType(const NKBNativeKeyboardConfiguration& configuration) {
    const bool secure = configuration.secure();
    // Works on whatever view is current, so the caller makes the chosen view current before
    // configuring it.
    NKBInputView& view = *currentView_;

    if (const auto keyboardType = platformKeyboardType(configuration.keyboardType())) {
        view.changeKeyboardType(*keyboardType);
    }

    auto& shortcuts = view.getShortcut();
    // Autocorrection is on only when it is requested, the field is not secure and it is not rich
    // text. Turning it off also empties both shortcut bars; turning it on restores the groups
    // captured in the constructor.
    if (configuration.autocorrection() && !secure && !configuration.richTextEditing()) {
        view.changeAutocorrectionType(platform::AutocorrectionTypeYes);
        shortcuts.setLeadingBarButtonGroups(originalLeadingBarButtonGroups_);
        shortcuts.setTrailingBarButtonGroups(originalTrailingBarButtonGroups_);
    } else {
        view.changeAutocorrectionType(platform::AutocorrectionTypeNo);
        shortcuts.setLeadingBarButtonGroups({});
        shortcuts.setTrailingBarButtonGroups({});
    }

    view.changeSecureTextEntry(secure);

    if (const auto autocapitalization =
            platformAutocapitalizationType(configuration.autocapitalizationType())) {
        view.changeAutocapitalizationType(*autocapitalization);
    }

    // The return key is always set, because platformReturnKeyType falls back to the platform
    // default instead of giving none.
    view.changeReturnKeyType(platformReturnKeyType(
        configuration.returnKeyType(), configuration.lineType(), configuration.hasNext()));
}

platform::FieldTraits NKBHiddenInputs::traitsFor(
    const NKBNativeKeyboardConfiguration& configuration) {
    platform::FieldTraits traits;
    // A keyboard type or capitalisation that maps to none keeps the default-constructed value, as
    // configureKeyboardType leaves the view unchanged in that case.
    traits.keyboardType =
        platformKeyboardType(configuration.keyboardType()).value_or(traits.keyboardType);
    // The same three-way condition as configureKeyboardType, so a declared field and a shown one
    // agree on autocorrection.
    traits.autocorrection = configuration.autocorrection() && !configuration.secure() &&
                                    !configuration.richTextEditing()
                                ? platform::AutocorrectionTypeYes
                                : platform::AutocorrectionTypeNo;
    traits.secure = configuration.secure();
    traits.autocapitalization =
        platformAutocapitalizationType(configuration.autocapitalizationType())
            .value_or(traits.autocapitalization);
    traits.returnKey = platformReturnKeyType(configuration.returnKeyType(),
                                             configuration.lineType(), configuration.hasNext());
    // Autofill kinds set only a content type and leave multiline at its default. This matches
    // viewFor, which gives those kinds single-line views whatever their line type.
    switch (configuration.autofillType()) {
        case NKBAutofillTypeUsername:
            traits.contentType = contentTypeUsername;
            break;
        case NKBAutofillTypePassword:
            traits.contentType = contentTypePassword;
            break;
        case NKBAutofillTypeNewPassword:
            traits.contentType = contentTypeNewPassword;
            break;
        case NKBAutofillTypeOneTimeCode:
            traits.contentType = contentTypeOneTimeCode;
            break;
        default:
            traits.multiline = configuration.lineType() != NKBLineTypeSingleLine;
            break;
    }
    return traits;
}

platform::TextInput& NKBHiddenInputs::currentTextInput() const {
    // A reference dynamic_cast throws std::bad_cast if the current view is not a
    // platform::TextInput.
    return dynamic_cast<platform::TextInput&>(*currentView_);
}

std::string_view NKBHiddenInputs::currentViewName() const {
    // Pointers are compared in the constructor's order. A view that matches none of the first
    // five, singleLineView_ included, reads as "singleLineView".
    const NKBInputView* const current = currentView_.get();
    if (current == usernameView_.get()) {
        return "usernameView";
    }
    if (current == passwordView_.get()) {
        return "passwordView";
    }
    if (current == newpasswordView_.get()) {
        return "newpasswordView";
    }
    if (current == oneTimeCodeView_.get()) {
        return "oneTimeCodeView";
    }
    if (current == multilineView_.get()) {
        return "multilineView";
    }
    return "singleLineView";
}
