/*
 * Holds weakly referenced action targets and a weakly held delegate for a text field. Edits are
 * first offered to the delegate for approval, and after a change each live target registered for
 * editing-changed events has its action called.
 */
#include "platform/TextField.h"

namespace platform {

void TextField::addTarget(std::weak_ptr<const void> target, Action action, uint64_t controlEvents) {
    // Targets with an empty action are never stored, so didChange can call every stored action.
    if (action) {
        targets_.push_back({std::move(target), std::move(action), controlEvents});
    }
}

void TextField::pressReturn() {
    // Ends any marked text, then offers a newline over the selection to the delegate; this call
    // changes no text itself.
    unmarkText();
    shouldChange(selectedRange(), u"\n");
}

bool TextField::shouldChange(Range range, const std::u16string& replacement) {
    const auto delegate = delegate_.lock();
    // With no live delegate, every change is allowed.
    return !delegate || delegate->textFieldShouldChangeCharactersInRange(*this, range, replacement);
}

void TextField::didChange() {
    // Expired targets are pruned first, so neither this snapshot nor later edits carry them.
    std::erase_if(targets_, [](const Target& target) { return target.target.expired(); });
    // A snapshot: an action may add targets, which take effect from the next edit.
    const std::vector<Target> targets = targets_;
    for (const Target& target : targets) {
        // The mask may combine several events, so a target is skipped only when the
        // editing-changed bit is missing.
        if ((target.controlEvents & ControlEventEditingChanged) == 0) {
            continue;
        }
        if (const auto alive = target.target.lock()) {
            target.action(*this);
        }
    }
}

void TextField::didBeginEditing() {
    if (const auto delegate = delegate_.lock()) {
        delegate->textFieldDidBeginEditing(*this);
    }
}

void TextField::didEndEditing() {
    if (const auto delegate = delegate_.lock()) {
        delegate->textFieldDidEndEditing(*this);
    }
}

}  // namespace platform
