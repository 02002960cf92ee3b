// Show, hide and restore requests, and the processing of show and hide events.
#include "bridge/NKBNativeKeyboard.h"
#include "bridge/NKBNativeKeyboardConfiguration.h"
#include "util/NKBUtil.h"

namespace {

constexpr float restoreDelay = 0.1f;

}  // namespace

void NKBNativeKeyboard::showKeyboard(std::optional<std::u16string> text,
                                     int32_t selectionStartPosition, int32_t selectionEndPosition,
                                     std::u16string_view configurationJSON) {
    auto configuration = NKBNativeKeyboardConfiguration::fromJSONText(configurationJSON);
    unityEventQueue_->enqueue(std::make_shared<NKBKeyboardShowEvent>(
        std::move(text), selectionStartPosition, selectionEndPosition, std::move(configuration)));
}

void NKBNativeKeyboard::hideKeyboard() {
    unityEventQueue_->enqueue(std::make_shared<NKBKeyboardHideEvent>());
}

void NKBNativeKeyboard::restoreKeyboard() {
    NKBUtil::runOnMainThread([self = shared_from_this()] { self->beginPendingShow(); },
                             restoreDelay);
}

NKBNativeKeyboardConfiguration NKBNativeKeyboard::configurationOf(
    const NKBKeyboardShowEvent& event) {
    // Without a configuration every setting is zero, exactly as for an empty JSON object.
    return event.configuration() ? *event.configuration() : NKBNativeKeyboardConfiguration();
}

void NKBNativeKeyboard::processKeyboardShowEvent(const NKBKeyboardShowEvent& event) {
    const auto configuration = configurationOf(event);

    characterValidation_ = configuration.characterValidation();
    emojisAllowed_ = configuration.emojisAllowed();
    const int32_t newLineType = configuration.lineType();
    auto customValidator = configuration.characterValidator();
    // Widened with its sign: a negative limit becomes a length that no text reaches.
    characterLimit_ = static_cast<uint64_t>(static_cast<int64_t>(configuration.characterLimit()));
    textValidator_->setValidation(characterValidation_);
    textValidator_->setLineType(newLineType);
    textValidator_->setValidator(std::move(customValidator));
    lineType_ = newLineType;

    const auto previousView = currentView_;
    determineCurrentView(configuration.autofillType());
    const bool switchedView = currentView_ != previousView;
    configureKeyboardType(event);
    if (event.text()) {
        applyTextEditUpdate(*event.text(), event.selectionStartPosition(),
                            event.selectionEndPosition(), true);
    }

    // A show that switched views waits in PendingReshow for the old keyboard to go. Any other
    // show takes the focus at once, also one that follows a switch in the same pass: the old view
    // has already let the focus go, so the keyboard simply stays for the view chosen last.
    if (!switchedView) {
        state_ = NKBKeyboardStatePendingShow;
    }
    pendingStartTime_ = now();
    visibleStartTime_ = now();
    if (state_ == NKBKeyboardStatePendingShow) {
        currentView_->requestFocus();
        currentView_->refreshInputViews();
    }
}

void NKBNativeKeyboard::processKeyboardHideEvent(const NKBKeyboardHideEvent& /*event*/) {
    state_ = NKBKeyboardStatePendingHide;
    pendingStartTime_ = now();
    currentView_->loseFocus();
}

void NKBNativeKeyboard::beginPendingShow() {
    state_ = NKBKeyboardStatePendingShow;
    pendingStartTime_ = now();
    visibleStartTime_ = now();
    currentView_->requestFocus();
    currentView_->refreshInputViews();
}
