#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "bridge/NKBHiddenInputsDelegate.h"
#include "bridge/NKBNativeKeyboardConfiguration.h"
#include "input/NKBInputView.h"
#include "input/NKBMultilineView.h"
#include "input/NKBSingleLineView.h"
#include "platform/FieldDeclarations.h"
#include "platform/InputAssistantItem.h"
#include "platform/Window.h"

// The six hidden inputs that the keyboard comes up over, one of which serves the engine's field
// (the current view), and their input traits. Main thread only.
class NKBHiddenInputs {
  public:
    // Adds the six views to the window outside its visible area, in this order: user name,
    // password, new password, one-time code (each with the content type the platform's autofill
    // knows), other single-line text, multi-line text. Every view tells the delegate, held
    // weakly. The single-line view is current.
    NKBHiddenInputs(platform::Window& window,
                    const std::shared_ptr<NKBHiddenInputsDelegate>& delegate);

    // The view that serves a field: chosen by its autofill kind, else by its line type.
    std::shared_ptr<NKBInputView> viewFor(int32_t autofillType, int32_t lineType) const;

    // Makes the view current; the view that was current drops the focus.
    void makeCurrent(std::shared_ptr<NKBInputView> view);

    // Sets the current view's input traits from the field's configuration.
    void configureKeyboardType(const NKBNativeKeyboardConfiguration& configuration);

    // The traits that a show with this configuration gives the view it chooses, for an input
    // that starts from the platform's defaults: the content type and line kind of that view, and
    // the traits configureKeyboardType sets (a keyboard type or capitalisation outside its table
    // leaves the platform default).
    static platform::FieldTraits traitsFor(const NKBNativeKeyboardConfiguration& configuration);

    const std::shared_ptr<NKBInputView>& currentView() const { return currentView_; }

    // The platform input behind the current view.
    platform::TextInput& currentTextInput() const;

    // The field name of the current view ("usernameView", ..., "multilineView").
    std::string_view currentViewName() const;

  private:
    friend class NKBNativeKeyboardTestPeer;

    std::shared_ptr<NKBSingleLineView> makeSingleLineView(
        platform::Window& window, const std::shared_ptr<NKBHiddenInputsDelegate>& delegate,
        platform::Rect frame, std::string contentType);

    std::shared_ptr<NKBSingleLineView> usernameView_;
    std::shared_ptr<NKBSingleLineView> passwordView_;
    std::shared_ptr<NKBSingleLineView> newpasswordView_;
    std::shared_ptr<NKBSingleLineView> oneTimeCodeView_;
    std::shared_ptr<NKBSingleLineView> singleLineView_;
    std::shared_ptr<NKBMultilineView> multilineView_;
    std::shared_ptr<NKBInputView> currentView_;
    // The shortcut groups the platform gives a view, put back where autocorrection is on.
    platform::BarButtonGroups originalLeadingBarButtonGroups_;
    platform::BarButtonGroups originalTrailingBarButtonGroups_;
};
