// Text and selection from the engine to the current view, and the focus hold.
#include "bridge/NKBNativeKeyboard.h"
#include "platform/Exception.h"
#include "util/NKBUtil.h"

namespace {

// Both are passed to runOnMainThread in requestTextEditUpdate. The second is scheduled from inside
// the first, so focus is dropped 0.1 + 3.5 = 3.6 after the request, in runOnMainThread's units.
constexpr float focusHoldDelay = 0.1f;
constexpr float focusHoldDuration = 3.5f;

}  // namespace

void NKBNativeKeyboard::updateTextEdit(std::u16string text, int32_t selectionStartPosition,
                                       int32_t selectionEndPosition) {
    // Only queued here: the view changes when the event pass reaches processTextEditUpdateEvent.
    unityEventQueue_->enqueue(std::make_shared<NKBTextEditUpdateEvent>(
        std::move(text), selectionStartPosition, selectionEndPosition));
}

void NKBNativeKeyboard::processTextEditUpdateEvent(const NKBTextEditUpdateEvent& event) {
    // Not forced, so text equal to lastText_ is not written again.
    applyTextEditUpdate(event.text(), event.selectionStartPosition(), event.selectionEndPosition(),
                        false);
}

void NKBNativeKeyboard::applyTextEditUpdate(const std::u16string& text,
                                            int32_t selectionStartPosition,
                                            int32_t selectionEndPosition, bool forced) {
    try {
        // There are three cases. New or forced text writes both text and selection. The same text
        // with a new selection writes only the selection, for example (3,3) to (3,5). The same
        // text and selection write nothing.
        if (forced || lastText_ != text) {
            currentView_->changeText(text);
            lastText_ = text;
        } else if (selectionStartPosition == lastSelectionStartPosition_ &&
                   selectionEndPosition == lastSelectionEndPosition_) {
            return;
        }
        currentView_->changeSelection(selectionStartPosition, selectionEndPosition);
        lastSelectionStartPosition_ = selectionStartPosition;
        lastSelectionEndPosition_ = selectionEndPosition;
    } catch (const platform::Exception&) {
        // The view keeps what it could take; the agreed values keep what was really written.
    }
}

void NKBNativeKeyboard::requestTextEditUpdate() {
    // The captured shared pointer keeps the keyboard alive until the inner call has run.
    NKBUtil::runOnMainThread(
        [self = shared_from_this()] {
            self->currentView_->requestFocus();
            self->currentView_->refreshInputViews();
            NKBUtil::runOnMainThread([self] { self->currentView_->loseFocus(); },
                                     focusHoldDuration);
        },
        focusHoldDelay);
}
