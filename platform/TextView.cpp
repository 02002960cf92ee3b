/*
 * Binds the text input base to a weakly held TextViewDelegate. Each protected hook locks the
 * delegate and, when it still lives, forwards to the matching delegate call; with no delegate
 * every edit is allowed. setSelectedRange adds a strict bounds check on top of the base's clamping
 * selection.
 */
#include "platform/TextView.h"

#include "platform/Exception.h"

namespace platform {

void TextView::setSelectedRange(Range range) {
    const auto size = static_cast<uint64_t>(text().size());
    // Checking length against size - location avoids overflow: with size 3, {2, 2} throws because
    // 2 > 1.
    if (range.location > size || range.length > size - range.location) {
        throw Exception("setSelectedRange: range {" + std::to_string(range.location) + ", " +
                        std::to_string(range.length) + "} out of bounds; text length " +
                        std::to_string(size));
    }
    const auto start = static_cast<int64_t>(range.location);
    setSelectedTextRange(TextRange{{start}, {start + static_cast<int64_t>(range.length)}});
}

bool TextView::shouldChange(Range range, const std::u16string& replacement) {
    const auto delegate = delegate_.lock();
    return !delegate || delegate->textViewShouldChangeTextInRange(*this, range, replacement);
}

void TextView::didChange() {
    if (const auto delegate = delegate_.lock()) {
        delegate->textViewDidChange(*this);
    }
}

void TextView::didBeginEditing() {
    if (const auto delegate = delegate_.lock()) {
        delegate->textViewDidBeginEditing(*this);
    }
}

void TextView::didEndEditing() {
    if (const auto delegate = delegate_.lock()) {
        delegate->textViewDidEndEditing(*this);
    }
}

}  // namespace platform
