// The engine's requests: show, hide, restore, text pushes and the focus hold, and the processing
// of their events in the tick.
#include "bridge/NKBFieldDeclarations.h"
#include "bridge/NKBHiddenInputs.h"
#include "bridge/NKBInputText.h"
#include "bridge/NKBNativeKeyboard.h"
#include "bridge/NKBNativeKeyboardConfiguration.h"
#include "util/NKBUtil.h"

namespace {

constexpr float restoreDelay = 0.1f;
constexpr float focusHoldDelay = 0.1f;
constexpr float focusHoldDuration = 3.5f;

// The show event's configuration, or one with every setting zero when it has none.
NKBNativeKeyboardConfiguration configurationOf(const NKBKeyboardShowEvent& event) {
    // Without a configuration every setting is zero, exactly as for an empty JSON object.
    return event.configuration() ? *event.configuration() : NKBNativeKeyboardConfiguration();
}

}  // namespace

void NKBNativeKeyboard::showKeyboard(std::optional<std::u16string> text,
                                     int32_t selectionStartPosition, int32_t selectionEndPosition,
                                     std::u16string_view configurationJSON) {
    auto configuration = NKBNativeKeyboardConfiguration::fromJSONText(configurationJSON);
    if (!text) {
        unityEventQueue_->enqueue(
            std::make_shared<NKBKeyboardShowEvent>(std::move(text), selectionStartPosition,
                                                   selectionEndPosition, std::move(configuration)));
        updateSchedule_.hurry();
        return;
    }
    // The show's text is the engine's latest word on the field, as a push is.
    field_.engineKnowledge().pushed(
        *text, {selectionStartPosition, selectionEndPosition},
        [&](const NKBEngineKnowledge::Push& push) {
            unityEventQueue_->enqueue(std::make_shared<NKBKeyboardShowEvent>(
                std::move(text), selectionStartPosition, selectionEndPosition,
                std::move(configuration), push.number));
        });
    updateSchedule_.hurry();
}

void NKBNativeKeyboard::hideKeyboard() {
    unityEventQueue_->enqueue(std::make_shared<NKBKeyboardHideEvent>());
    updateSchedule_.hurry();
}

void NKBNativeKeyboard::restoreKeyboard() {
    // The tick first, as it was scheduled before the task this call adds.
    updateSchedule_.hurry();
    NKBUtil::runOnMainThread(
        [self = shared_from_this()] {
            if (!self->replaced()) {
                self->beginPendingShow();
            }
        },
        restoreDelay);
}

void NKBNativeKeyboard::updateTextEdit(std::u16string text, int32_t selectionStartPosition,
                                       int32_t selectionEndPosition) {
    field_.engineKnowledge().pushed(
        text, {selectionStartPosition, selectionEndPosition}, [&](NKBEngineKnowledge::Push push) {
            unityEventQueue_->enqueue(std::make_shared<NKBTextEditUpdateEvent>(
                std::move(text), selectionStartPosition, selectionEndPosition, std::move(push)));
        });
    updateSchedule_.hurry();
}

void NKBNativeKeyboard::requestTextEditUpdate() {
    updateSchedule_.hurry();
    NKBUtil::runOnMainThread(
        [self = shared_from_this()] {
            if (self->replaced()) {
                return;
            }
            const auto view = self->inputs_->currentView();
            // The hold's keyboard is not reported: not a keyboard coming back for the field.
            self->keyboardGaveWay_ = false;
            view->requestFocus();
            view->refreshInputViews();
            NKBUtil::runOnMainThread(
                [self, view, shows = self->showsProcessed_] {
                    self->releaseFocusHold(*view, shows);
                },
                focusHoldDuration);
        },
        focusHoldDelay);
}

void NKBNativeKeyboard::declareFields(std::u16string_view declarationsJSON) {
    updateSchedule_.hurry();
    NKBUtil::runOnMainThread(
        [self = shared_from_this(), declaration = NKBFieldDeclarations::read(declarationsJSON)] {
            if (self->replaced()) {
                return;
            }
            const std::weak_ptr<NKBNativeKeyboard> weakSelf = self;
            platform::fieldDeclarations::declare(
                declaration.fields,
                [weakSelf](int32_t fieldId) {
                    if (const auto controller = weakSelf.lock()) {
                        controller->unityCallback_->onFieldTapped(fieldId);
                    }
                },
                [weakSelf, configurations = declaration.configurations](
                    int32_t fieldId, const std::u16string& before, const std::u16string& value) {
                    const auto controller = weakSelf.lock();
                    const auto found = configurations.find(fieldId);
                    if (!controller || controller->replaced() || found == configurations.end()) {
                        return before;
                    }
                    return controller->fieldFilled(*found->second, before, value);
                });
        },
        0);
}

std::u16string NKBNativeKeyboard::fieldFilled(const NKBNativeKeyboardConfiguration& configuration,
                                              const std::u16string& before,
                                              const std::u16string& value) {
    // The field being edited keeps its own rules and agreed text: the filled field gets a model
    // of its own, reporting through the same callbacks under its own id.
    NKBEditedField filled(
        unityCallback_, [&log = application_.log()](const std::string& line) { log.write(line); });
    filled.configure(configuration);
    return filled.fill(before, value, NKBHiddenInputs::traitsFor(configuration).multiline);
}

void NKBNativeKeyboard::releaseFocusHold(const NKBInputView& view, uint64_t showsAtHold) {
    // The focus belongs to a field shown since, or has moved on, or to the controller that
    // replaced this one: not the hold's to release.
    if (replaced() || showsProcessed_ != showsAtHold || inputs_->currentView().get() != &view ||
        !inputs_->currentTextInput().isFirstResponder()) {
        return;
    }
    finishComposition();
    inputs_->currentView()->loseFocus();
}

void NKBNativeKeyboard::finishComposition() {
    NKBInputText input(inputs_->currentTextInput(), *inputs_->currentView());
    field_.finishComposition(input);
}

void NKBNativeKeyboard::processKeyboardShowEvent(const NKBKeyboardShowEvent& event) {
    // The field being left hears the end of its composition before the next one is configured.
    finishComposition();
    ++showsProcessed_;
    keyboardGaveWay_ = false;
    const auto configuration = configurationOf(event);
    field_.configure(configuration);

    const auto previousView = inputs_->currentView();
    determineCurrentView(configuration.autofillType(), configuration.lineType());
    const bool switchedView = inputs_->currentView() != previousView;
    inputs_->configureKeyboardType(configuration);
    if (event.text()) {
        NKBInputText input(inputs_->currentTextInput(), *inputs_->currentView());
        field_.applyTextEditUpdate(input, *event.text(), event.selectionStartPosition(),
                                   event.selectionEndPosition(), true);
        field_.engineKnowledge().fieldStarted();
        field_.reportIfEngineBehind(input, event.pushNumber());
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
        inputs_->currentView()->requestFocus();
        inputs_->currentView()->refreshInputViews();
    }
}

void NKBNativeKeyboard::determineCurrentView(int32_t autofillType, int32_t lineType) {
    auto chosen = inputs_->viewFor(autofillType, lineType);
    if (chosen != inputs_->currentView()) {
        // The state goes first, so that the will-hide raised by the resignation already finds it
        // and is not taken for a cancel.
        state_ = NKBKeyboardStatePendingReshow;
        inputs_->makeCurrent(std::move(chosen));
    }
}

void NKBNativeKeyboard::processKeyboardHideEvent(const NKBKeyboardHideEvent& /*event*/) {
    finishComposition();
    keyboardGaveWay_ = false;
    state_ = NKBKeyboardStatePendingHide;
    pendingStartTime_ = now();
    inputs_->currentView()->loseFocus();
}

void NKBNativeKeyboard::processTextEditUpdateEvent(const NKBTextEditUpdateEvent& event) {
    NKBInputText input(inputs_->currentTextInput(), *inputs_->currentView());
    field_.applyPush(input, event.text(), event.selectionStartPosition(),
                     event.selectionEndPosition(), event.push());
    field_.reportIfEngineBehind(input, event.push().number);
}

void NKBNativeKeyboard::beginPendingShow() {
    keyboardGaveWay_ = false;
    state_ = NKBKeyboardStatePendingShow;
    pendingStartTime_ = now();
    visibleStartTime_ = now();
    inputs_->currentView()->requestFocus();
    inputs_->currentView()->refreshInputViews();
    updateSchedule_.hurry();
}
