/*
 * Implements each NKBInputView call by forwarding it to the matching method of the platform input
 * Base, with no state of its own but the weak delegate. The delete key is the one path that adds
 * work: Base deletes first, then the delegate is told. The two explicit instantiations at the end
 * are the only pairings whose members are compiled, matching the extern declarations in the
 * header.
 */
#include "input/NKBHiddenView.h"

template <class Base, class Delegate>
NKBHiddenView<Base, Delegate>::NKBHiddenView(platform::Rect frame) : Base(frame) {}

template <class Base, class Delegate>
void NKBHiddenView<Base, Delegate>::drawRect(platform::Rect /*dirty*/) {}

template <class Base, class Delegate>
void NKBHiddenView<Base, Delegate>::deleteBackward() {
    Base::deleteBackward();
    // lock() yields null when no delegate was set or it has been destroyed; the shared pointer it
    // returns keeps the delegate alive for the whole call, even if the callback lets go of it
    // elsewhere.
    if (const auto delegate = myDelegate_.lock()) {
        delegate->textFieldDidDelete();
    }
}

// Left empty and not forwarded to Base, so the platform never sees the touch and places no caret.
template <class Base, class Delegate>
void NKBHiddenView<Base, Delegate>::touchesBegan(
    const std::vector<platform::View::Touch>& /*touches*/) {}

template <class Base, class Delegate>
void NKBHiddenView<Base, Delegate>::touchesMoved(
    const std::vector<platform::View::Touch>& /*touches*/) {}

template <class Base, class Delegate>
void NKBHiddenView<Base, Delegate>::touchesEnded(
    const std::vector<platform::View::Touch>& /*touches*/) {}

template <class Base, class Delegate>
void NKBHiddenView<Base, Delegate>::changeKeyboardType(platform::KeyboardType keyboardType) {
    // The this-> is needed: setKeyboardType belongs to the dependent base Base, which unqualified
    // lookup inside a template does not search.
    this->setKeyboardType(keyboardType);
}

template <class Base, class Delegate>
void NKBHiddenView<Base, Delegate>::changeAutocorrectionType(
    platform::AutocorrectionType autocorrectionType) {
    this->setAutocorrectionType(autocorrectionType);
}

template <class Base, class Delegate>
void NKBHiddenView<Base, Delegate>::changeSecureTextEntry(bool secureTextEntry) {
    this->setSecureTextEntry(secureTextEntry);
}

template <class Base, class Delegate>
void NKBHiddenView<Base, Delegate>::changeAutocapitalizationType(
    platform::AutocapitalizationType autocapitalizationType) {
    this->setAutocapitalizationType(autocapitalizationType);
}

template <class Base, class Delegate>
void NKBHiddenView<Base, Delegate>::changeReturnKeyType(platform::ReturnKeyType returnKeyType) {
    this->setReturnKeyType(returnKeyType);
}

template <class Base, class Delegate>
void NKBHiddenView<Base, Delegate>::changeText(const std::u16string& text) {
    this->setText(text);
}

template <class Base, class Delegate>
void NKBHiddenView<Base, Delegate>::changeSelection(int32_t start, int32_t end) {
    // Both ends are counted from the start of the document, so start 1 and end 4 in "hello" select
    // "ell".
    const platform::TextPosition beginning = this->beginningOfDocument();
    const auto from = this->positionFromPosition(beginning, static_cast<int64_t>(start));
    const auto to = this->positionFromPosition(beginning, static_cast<int64_t>(end));
    // The range is built from the two positions as they come, so a start greater than end is
    // passed to the platform unchanged.
    this->setSelectedTextRange(this->textRangeFromPosition(from, to));
}

template <class Base, class Delegate>
void NKBHiddenView<Base, Delegate>::requestFocus() {
    this->becomeFirstResponder();
}

template <class Base, class Delegate>
void NKBHiddenView<Base, Delegate>::loseFocus() {
    this->resignFirstResponder();
}

template <class Base, class Delegate>
void NKBHiddenView<Base, Delegate>::refreshInputViews() {
    this->reloadInputViews();
}

template <class Base, class Delegate>
platform::InputAssistantItem& NKBHiddenView<Base, Delegate>::getShortcut() {
    return this->inputAssistantItem();
}

template <class Base, class Delegate>
std::shared_ptr<platform::View> NKBHiddenView<Base, Delegate>::getAccesoryView() {
    return this->inputAccessoryView();
}

template <class Base, class Delegate>
const std::u16string& NKBHiddenView<Base, Delegate>::getText() {
    return this->text();
}

// Every member is defined only in this file, so only these two pairings can be used elsewhere; a
// new kind of hidden view needs a line here too.
template class NKBHiddenView<platform::TextField, NKBSingleLineViewDelegate>;
template class NKBHiddenView<platform::TextView, NKBMultilineViewDelegate>;
