#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nkb/nkb.h>

#include "bridge/NKBIUnityEvent.h"
#include "bridge/NKBKeyboardHideEvent.h"
#include "bridge/NKBKeyboardShowEvent.h"
#include "bridge/NKBLoopSwitch.h"
#include "bridge/NKBNativeKeyboardConfiguration.h"
#include "bridge/NKBTextEditUpdateEvent.h"
#include "bridge/NKBThreadsafeQueue.h"
#include "bridge/NKBUnityCallback.h"
#include "input/NKBInputView.h"
#include "input/NKBMultilineView.h"
#include "input/NKBMultilineViewDelegate.h"
#include "input/NKBSingleLineView.h"
#include "input/NKBSingleLineViewDelegate.h"
#include "platform/InputAssistantItem.h"
#include "platform/Notification.h"
#include "platform/TextFieldDelegate.h"
#include "platform/TextViewDelegate.h"
#include "platform/Window.h"
#include "validation/NKBTextValidator.h"

// Where the controller stands with the on-screen keyboard.
enum NKBKeyboardState : int32_t {
    // No keyboard for the engine.
    NKBKeyboardStateHidden = 0,
    // The current view was asked to take the focus; waiting for the keyboard to appear.
    NKBKeyboardStatePendingShow = 1,
    // The keyboard is up and the engine has been told.
    NKBKeyboardStateVisible = 2,
    // The current view was asked to drop the focus; waiting for the keyboard to disappear.
    NKBKeyboardStatePendingHide = 3,
    // A show switched to another view; waiting for the old view's keyboard to go before the new
    // view takes the focus.
    NKBKeyboardStatePendingReshow = 4,
};

// The process-wide keyboard controller. The engine creates it once with its callbacks and then
// drives it through a few requests; the controller brings the platform's keyboard up over one of
// six hidden input views, mirrors text and selection between that view and the engine, checks
// and validates every edit the user makes, and reports back through the callbacks.
//
// Threads: showKeyboard, hideKeyboard, updateTextEdit, restoreKeyboard and requestTextEditUpdate
// may be called on any thread; they only queue an event or schedule a main-thread task. Everything
// else runs on the main thread, without locks: initialize, the update switches, the update task
// with its tick, the deferred tasks, the hardware-keyboard poll, the platform's notifications and
// text delegate calls, and every callback into the engine.
//
// The implementation is split by concern: NKBNativeKeyboard.cpp (creation, update loop, tick),
// NKBNativeKeyboardRequests.cpp (show, hide, restore), NKBNativeKeyboardTraits.cpp (view choice
// and input traits), NKBNativeKeyboardTextSync.cpp (engine → view), NKBNativeKeyboardTextChange.cpp
// (user → engine), NKBNativeKeyboardMetrics.cpp (height, visibility, hardware keyboard).
class NKBNativeKeyboard final : public std::enable_shared_from_this<NKBNativeKeyboard>,
                                public platform::TextFieldDelegate,
                                public platform::TextViewDelegate,
                                public NKBSingleLineViewDelegate,
                                public NKBMultilineViewDelegate {
  public:
    using Task = std::function<void()>;

    // --- Entry points of the engine

    // Creates a controller with the engine's callbacks and makes it the singleton; a previous
    // singleton is let go (its views stay in the window but never reach a controller again).
    // Main thread.
    static void initialize(NKBTextEditUpdateCallback onTextEditUpdate,
                           NKBKeyboardShowCallback onKeyboardShow,
                           NKBKeyboardHideCallback onKeyboardHide,
                           NKBKeyboardDoneCallback onKeyboardDone,
                           NKBKeyboardNextCallback onKeyboardNext,
                           NKBKeyboardCancelCallback onKeyboardCancel,
                           NKBSpecialKeyCallback onKeyboardDelete,
                           NKBKeyboardHeightChangedCallback onKeyboardHeightChanged,
                           NKBHardwareKeyboardChangedCallback onHardwareKeyboardChanged);

    // The singleton, or null before initialize. Any thread.
    static std::shared_ptr<NKBNativeKeyboard> getInstance();

    // Queues a show request. The configuration is decoded here, on the caller's thread; text
    // that does not decode means a request with every setting at zero. Absent text (bytes that
    // were not UTF-8) keeps the text and selection the view holds. Any thread.
    void showKeyboard(std::optional<std::u16string> text, int32_t selectionStartPosition,
                      int32_t selectionEndPosition, std::u16string_view configurationJSON);

    // Queues a hide request. Any thread.
    void hideKeyboard();

    // Brings the keyboard back for the current view 0.1 s from now, as the view stands: no text,
    // selection or traits are applied. Overtakes queued requests. Any thread.
    void restoreKeyboard();

    // Starts the update loop, or keeps a stopping loop alive. Main thread.
    void enableUpdates();

    // Lets the update loop stop once no event is queued and a tick has processed none. Main thread.
    void disableUpdates();

    // Queues a push of the engine's text and selection. Any thread.
    void updateTextEdit(std::u16string text, int32_t selectionStartPosition,
                        int32_t selectionEndPosition);

    // Lets the current view take the focus 0.1 s from now and drop it 3.5 s after that. Repeated
    // requests are not merged. Any thread.
    void requestTextEditUpdate();

    // Hardware-keyboard polling every 3 s; disabling lets the poll run one last check. Main thread.
    void enableHardwareKeyboardUpdates();
    void disableHardwareKeyboardUpdates();

    // The engine's composition callback; null removes it. Main thread.
    void setCompositionCallback(NKBCompositionCallback callback);

    // --- The update loop and the tick

    // One tick: advances the keyboard state machine, then (unless it waits) processes every
    // queued event in order and reports a changed keyboard height.
    void update();

    // The next queued event, or null.
    std::shared_ptr<NKBIUnityEvent> popEvent();

    // --- Event processing (inside the tick's event pass)

    void processKeyboardShowEvent(const NKBKeyboardShowEvent& event);
    void processKeyboardHideEvent(const NKBKeyboardHideEvent& event);
    void processTextEditUpdateEvent(const NKBTextEditUpdateEvent& event);

    // Puts text and selection into the current view where they differ from what engine and view
    // last agreed on, or always when forced. Platform exceptions are dropped: an exception while
    // the text is written leaves the agreed values as they were; one while the selection is
    // written leaves the agreed selection.
    void applyTextEditUpdate(const std::u16string& text, int32_t selectionStartPosition,
                             int32_t selectionEndPosition, bool forced);

    // Chooses the hidden view for the autofill kind and line type. Switching views sets
    // PendingReshow and only then takes the focus from the old view.
    void determineCurrentView(int32_t autofillType);

    // Sets the current view's input traits from the event's configuration (all zero without one).
    void configureKeyboardType(const NKBKeyboardShowEvent& event);

    // --- Keyboard notifications, visibility and height

    void onKeyboardDidShow(const platform::Notification& notification);
    void onKeyboardDidHide(const platform::Notification& notification);
    void onKeyboardDidChangeFrame(const platform::Notification& notification);
    // A keyboard going away unasked (Visible for at least 0.5 s, or PendingShow after a keyboard
    // was seen) is reported as a cancel and the state becomes Hidden.
    void onKeyboardWillHide(const platform::Notification& notification);

    // The keyboard's final height in points, with the current view's accessory view, cut toward
    // zero. A notification without a frame counts as height 0.
    int32_t getKeyboardHeight(const platform::Notification& notification);

    // A keyboard whose final frame lies outside the window counts as gone: height 0.
    void checkKeyboardVisible(const platform::Notification& notification);

    // Derives keyboardVisible from the height in the three waiting states.
    void updateKeyboardVisibility();

    // Reports a changed height in pixels, holding back a height that disagrees with the state.
    void updateKeyboardHeight();

    // Reports a change in the attachment of a hardware keyboard.
    void updateHardwareKeyboardConnectivity();

    // Whether a hardware keyboard is attached; false whenever the platform cannot say.
    bool isHardwareKeyboardConnected();

    // --- Text delegate calls of the hidden views

    bool textFieldShouldChangeCharactersInRange(platform::TextField& textField,
                                                platform::Range range,
                                                const std::u16string& replacement) override;
    bool textViewShouldChangeTextInRange(platform::TextView& textView, platform::Range range,
                                         const std::u16string& replacement) override;
    void textFieldDidChange(platform::TextField& textField);
    void textViewDidChange(platform::TextView& textView) override;
    // The delete key, after the platform's own deletion.
    void textFieldDidDelete() override;

    // --- Fields (read by tests and inspection; the controller writes them itself)

    bool updatesEnabled() const { return updateLoop_.enabled(); }
    bool cancelUpdateWhenDone() const { return updateLoop_.cancelWhenDone(); }
    bool hardwareKeyboardUpdatesEnabled() const { return hardwareKeyboardPoll_.enabled(); }
    bool cancelHardwareKeyboardUpdateWhenDone() const {
        return hardwareKeyboardPoll_.cancelWhenDone();
    }
    bool emojisAllowed() const { return emojisAllowed_; }
    bool multiline() const { return multiline_; }
    bool keyboardVisible() const { return keyboardVisible_; }
    bool hardwareKeyboardConnected() const { return hardwareKeyboardConnected_; }
    int32_t characterValidation() const { return characterValidation_; }
    int32_t state() const { return state_; }
    int32_t lineType() const { return lineType_; }
    int32_t lastSelectionStartPosition() const { return lastSelectionStartPosition_; }
    int32_t lastSelectionEndPosition() const { return lastSelectionEndPosition_; }
    const std::shared_ptr<NKBIUnityEvent>& currentEvent() const { return currentEvent_; }
    const std::shared_ptr<NKBSingleLineView>& usernameView() const { return usernameView_; }
    const std::shared_ptr<NKBSingleLineView>& passwordView() const { return passwordView_; }
    const std::shared_ptr<NKBSingleLineView>& newpasswordView() const { return newpasswordView_; }
    const std::shared_ptr<NKBSingleLineView>& oneTimeCodeView() const { return oneTimeCodeView_; }
    const std::shared_ptr<NKBSingleLineView>& singleLineView() const { return singleLineView_; }
    const std::shared_ptr<NKBMultilineView>& multilineView() const { return multilineView_; }
    const std::shared_ptr<NKBInputView>& currentView() const { return currentView_; }
    uint64_t lastKeyboardHeight() const { return lastKeyboardHeight_; }
    const NKBTextValidator& textValidator() const { return *textValidator_; }
    uint64_t characterLimit() const { return characterLimit_; }
    uint64_t currentKeyboardHeight() const { return currentKeyboardHeight_; }
    double visibleStartTime() const { return visibleStartTime_; }
    double pendingStartTime() const { return pendingStartTime_; }
    const std::optional<std::u16string>& lastText() const { return lastText_; }

    // The field name of the current view ("usernameView", ..., "multilineView").
    std::string_view currentViewName() const;

    // The platform input behind the current view.
    platform::TextInput& currentTextInput() const;

  private:
    // A new controller has every field zero, false or null until initWithCallbacks fills it.
    NKBNativeKeyboard() = default;

    // Fills the fields of a new controller: queue, callbacks, validator, the six views in the key
    // window, the shortcut groups, the notification handlers and the two tasks.
    void initWithCallbacks(std::shared_ptr<NKBUnityCallback> callbacks);

    std::shared_ptr<NKBSingleLineView> makeSingleLineView(platform::Rect frame,
                                                          std::string contentType);
    void observeKeyboardNotifications();

    // The update task and the polling task: each works on the singleton and re-arms itself.
    static void runUpdateHandler();
    static void runHardwareKeyboardUpdateHandler();

    // The restore task: from any state to PendingShow with both start times now, and the current
    // view takes the focus as it stands.
    void beginPendingShow();

    // The shared should-change decision and did-change handling of both view kinds.
    bool shouldChangeText(platform::TextInput& input, platform::Range range,
                          const std::u16string& replacement);
    void handleTextChange(platform::TextInput& input);

    // A commit of marked text: removes emoji from the committed letters where the field does not
    // allow them. Letters removed rather than committed are left alone.
    void removeCommittedEmoji(platform::TextInput& input);

    // Writes the corrected result into the input: undo history cleared, text set, the caret
    // keeping its distance from the end of the text (logged when the platform refuses it).
    void correctText(platform::TextInput& input, const std::u16string& text, int32_t selectionStart,
                     const std::u16string& result);

    // Validates and corrects the user's edit (unless text is marked) and reports it, with the
    // marked range or the end of the composition first.
    void reportUserEdit(platform::TextInput& input);

    // Handles an edit remembered while an engine request held the reports back, on the current
    // view as it stands; nothing when no edit is remembered.
    void handleHeldEdit();

    // The show event's configuration, or one with every setting zero when it has none.
    static NKBNativeKeyboardConfiguration configurationOf(const NKBKeyboardShowEvent& event);

    // The uptime clock, in seconds.
    static double now();

    // updatesEnabled and cancelUpdateWhenDone.
    NKBLoopSwitch updateLoop_;
    // hardwareKeyboardUpdatesEnabled and cancelHardwareKeyboardUpdateWhenDone.
    NKBLoopSwitch hardwareKeyboardPoll_;
    bool emojisAllowed_ = false;
    bool multiline_ = false;
    bool keyboardVisible_ = false;
    bool hardwareKeyboardConnected_ = false;
    int32_t characterValidation_ = 0;
    int32_t state_ = NKBKeyboardStateHidden;
    int32_t lineType_ = 0;
    int32_t lastSelectionStartPosition_ = 0;
    int32_t lastSelectionEndPosition_ = 0;
    std::shared_ptr<NKBThreadsafeQueue> unityEventQueue_;
    std::shared_ptr<NKBIUnityEvent> currentEvent_;
    std::shared_ptr<NKBUnityCallback> unityCallback_;
    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<NKBSingleLineView> usernameView_;
    std::shared_ptr<NKBSingleLineView> passwordView_;
    std::shared_ptr<NKBSingleLineView> newpasswordView_;
    std::shared_ptr<NKBSingleLineView> oneTimeCodeView_;
    std::shared_ptr<NKBSingleLineView> singleLineView_;
    std::shared_ptr<NKBMultilineView> multilineView_;
    std::shared_ptr<NKBInputView> currentView_;
    platform::BarButtonGroups originalLeadingBarButtonGroups_;
    platform::BarButtonGroups originalTrailingBarButtonGroups_;
    uint64_t lastKeyboardHeight_ = 0;
    std::shared_ptr<NKBTextValidator> textValidator_;
    Task updateHandler_;
    Task hardwareKeyboardUpdateHandler_;
    uint64_t characterLimit_ = 0;
    uint64_t currentKeyboardHeight_ = 0;
    double visibleStartTime_ = 0;
    double pendingStartTime_ = 0;
    std::optional<std::u16string> lastText_;

    // The marked letters last seen in the view and where they start, while the input method
    // composes.
    struct Composition {
        int64_t start = 0;
        std::u16string letters;
    };
    std::optional<Composition> composition_;
    // The engine has been told of a marked range and not yet of the composition's end.
    bool compositionReported_ = false;
    // A user's edit happened while an engine request was being applied.
    bool editHeld_ = false;
};
