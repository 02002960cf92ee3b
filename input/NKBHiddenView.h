#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "input/NKBInputView.h"
#include "input/NKBMultilineViewDelegate.h"
#include "input/NKBSingleLineViewDelegate.h"
#include "platform/Geometry.h"
#include "platform/TextField.h"
#include "platform/TextView.h"

// What the single-line and the multi-line hidden views share: a platform text input (Base) that
// implements NKBInputView, reports each press of the delete key to `myDelegate` (Delegate), ignores
// touches and draws nothing. Main thread only.
template <class Base, class Delegate>
class NKBHiddenView : public Base, public NKBInputView {
  public:
    // The platform's initialisation; no defaults of the view's own.
    explicit NKBHiddenView(platform::Rect frame = {});

    // Draws nothing: the view is never seen.
    void drawRect(platform::Rect dirty) override;

    // Runs the platform's deletion, then tells myDelegate, also when nothing was deleted. With
    // no delegate, or one that has gone, nothing is reported.
    void deleteBackward() override;

    // Touches do nothing: a tap or drag neither moves the caret nor selects. A cancelled touch is
    // left to the platform.
    void touchesBegan(const std::vector<platform::View::Touch>& touches) override;
    void touchesMoved(const std::vector<platform::View::Touch>& touches) override;
    void touchesEnded(const std::vector<platform::View::Touch>& touches) override;

    void changeKeyboardType(platform::KeyboardType keyboardType) override;
    void changeAutocorrectionType(platform::AutocorrectionType autocorrectionType) override;
    void changeSecureTextEntry(bool secureTextEntry) override;
    void changeAutocapitalizationType(
        platform::AutocapitalizationType autocapitalizationType) override;
    void changeReturnKeyType(platform::ReturnKeyType returnKeyType) override;
    void changeText(const std::u16string& text) override;
    void changeSelection(int32_t start, int32_t end) override;
    void requestFocus() override;
    void loseFocus() override;
    void refreshInputViews() override;
    platform::InputAssistantItem& getShortcut() override;
    std::shared_ptr<platform::View> getAccesoryView() override;
    const std::u16string& getText() override;

    // The delegate told of the delete key, held without owning it: one that has gone is never
    // called.
    std::weak_ptr<Delegate> myDelegate() const { return myDelegate_; }
    void setMyDelegate(std::weak_ptr<Delegate> delegate) { myDelegate_ = std::move(delegate); }

  private:
    std::weak_ptr<Delegate> myDelegate_;
};

extern template class NKBHiddenView<platform::TextField, NKBSingleLineViewDelegate>;
extern template class NKBHiddenView<platform::TextView, NKBMultilineViewDelegate>;
