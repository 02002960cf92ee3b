#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nkb/nkb.h>

#include "bridge/NKBEditedField.h"
#include "bridge/NKBHiddenInputs.h"
#include "bridge/NKBHiddenInputsDelegate.h"
#include "bridge/NKBIUnityEvent.h"
#include "bridge/NKBKeyboardHideEvent.h"
#include "bridge/NKBKeyboardMetrics.h"
#include "bridge/NKBKeyboardShowEvent.h"
#include "bridge/NKBKeyboardState.h"
#include "bridge/NKBLoopSwitch.h"
#include "bridge/NKBTextEditUpdateEvent.h"
#include "bridge/NKBThreadsafeQueue.h"
#include "bridge/NKBTickSchedule.h"
#include "bridge/NKBUnityCallback.h"
#include "platform/Application.h"
#include "platform/Notification.h"
#include "platform/Window.h"

// The process-wide keyboard controller. The engine creates it once with its callbacks and then
// drives it through a few requests; the controller brings the platform's keyboard up over one of
// six hidden input views, mirrors text and selection between that view and the engine, checks
// and validates every edit the user makes, and reports back through the callbacks.
//
// The controller itself owns the keyboard state machine, the update loop with its tick, and the
// queue of engine requests; it hands the rest to three collaborators:
//   - NKBEditedField: the field being edited (its rules, the values agreed with the engine, the
//     user's edits with their checks, composition, held edits, validation and correction);
//   - NKBHiddenInputs: the six hidden views, which one is current, and their input traits;
//   - NKBKeyboardMetrics: the keyboard's height, its visibility and the hardware keyboard.
//
// Threads: showKeyboard, hideKeyboard, updateTextEdit, restoreKeyboard and requestTextEditUpdate
// may be called on any thread; they only queue an event or schedule a main-thread task. Everything
// else runs on the main thread, without locks: initialize, the update switches, the update task
// with its tick, the deferred tasks, the hardware-keyboard poll, the platform's notifications and
// text delegate calls, and every callback into the engine.
//
// The implementation is split by concern: NKBNativeKeyboard.cpp (creation, update loop, tick,
// notifications and the hardware-keyboard poll), NKBNativeKeyboardRequests.cpp (the engine's
// requests and their events), NKBNativeKeyboardTextInput.cpp (the hidden views' delegate calls).
class NKBNativeKeyboard final : public std::enable_shared_from_this<NKBNativeKeyboard>,
                                public NKBHiddenInputsDelegate {
  public:
    // --- Entry points of the engine

    // Creates a controller with the engine's callbacks and makes it the singleton. A previous
    // singleton (a scene reload) is let go: its marked letters are committed and reported to its
    // engine, its views let the focus go (its views stay in the window but never reach a
    // controller again), and the new controller takes the keyboard over as it stands, with its
    // height and the update and polling tasks already scheduled. Main thread.
    static void initialize(const NKBUnityCallback::Functions& callbacks);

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

    // Lets the current view take the focus 0.1 s from now and drop it 3.5 s after that, unless a
    // show has been processed since the focus was taken or the focus has moved to another view.
    // Repeated requests are not merged. Any thread.
    void requestTextEditUpdate();

    // Ends the current field's composition before the field is left: marked letters are
    // committed, validated and reported with the composition's end, at once (also an edit held
    // back by an engine request). Called before a show, a hide, the player's dismissal and a
    // focus hold's release; a second initialize calls it on the controller it replaces. Main
    // thread.
    void finishComposition();

    // Hardware-keyboard polling every 3 s; disabling lets the poll run one last check. Main thread.
    void enableHardwareKeyboardUpdates();
    void disableHardwareKeyboardUpdates();

    // The engine's composition callback; null removes it. Main thread.
    void setCompositionCallback(NKBCompositionCallback callback);

    // Reads the engine's field declarations (NKBFieldDeclarations) on the caller's thread and hands
    // them to the platform on the main thread, in the order of the calls, unless this controller
    // has been replaced by then. The platform reports a tap on a declared field through the
    // field-tapped callback. Any thread.
    void declareFields(std::u16string_view declarationsJSON);

    // A declared field that no input stands on took a value (a password manager filled it): it
    // reaches the engine at once under the field's id, validated by the field's declared
    // configuration, whatever field is being edited. Returns the field's text afterwards. Main
    // thread.
    std::u16string fieldFilled(const NKBNativeKeyboardConfiguration& configuration,
                               const std::u16string& before, const std::u16string& value);

    // The engine's field-tapped callback; null removes it. Main thread.
    void setFieldTappedCallback(NKBFieldTappedCallback callback);

    // The engine's field callbacks (NKBSetFieldCallbacks), all five replaced. Main thread.
    void setFieldCallbacks(const NKBUnityCallback::FieldFunctions& functions);

    // What tools may read of the controller (nkb_inspect.h). Main thread.
    struct Inspection {
        int32_t state;
        bool keyboardVisible;
        // In points.
        uint64_t keyboardHeight;
        // The field name of the current view ("usernameView", ..., "multilineView").
        std::string_view currentViewName;
        platform::TextInput* currentView;
    };
    Inspection inspect() const;

    // --- Text delegate calls of the hidden views (main thread)

    bool textFieldShouldChangeCharactersInRange(platform::TextField& textField,
                                                platform::Range range,
                                                const std::u16string& replacement) override;
    bool textViewShouldChangeTextInRange(platform::TextView& textView, platform::Range range,
                                         const std::u16string& replacement) override;
    void textFieldDidChange(platform::TextField& textField) override;
    void textViewDidChange(platform::TextView& textView) override;
    // The delete key, after the platform's own deletion.
    void textFieldDidDelete() override;

  private:
    friend class NKBNativeKeyboardTestPeer;

    NKBNativeKeyboard(const NKBUnityCallback::Functions& callbacks,
                      platform::Application& application);

    // The parts that need the controller's own shared pointer: the hidden views and the
    // notification handlers; then what it takes over from the controller it replaces, if any.
    void attach(NKBNativeKeyboard* previous);
    // Before a new controller replaces this one: ends the field's composition and reports it,
    // then the current view lets the focus go without the keyboard's going being taken for a
    // cancel.
    void letGo();
    // Another controller has replaced this one as the singleton: what this one had scheduled (a
    // restore, a focus hold and its end) and the notifications it still hears do nothing, so that
    // its views never take the focus again and its engine hears nothing more. Main thread.
    bool replaced() const;
    void observeKeyboardNotifications();

    // The update task and the polling task: each works on the singleton and re-arms itself.
    static void runUpdateHandler();
    static void runHardwareKeyboardUpdateHandler();

    // One run of a self-rearming task on the singleton: the round does the task's work and
    // answers whether it found nothing to do; the loop's switch then decides whether `next`
    // schedules the task again.
    using Round = bool (*)(NKBNativeKeyboard& controller);
    using Next = void (*)(NKBNativeKeyboard& controller, bool idle);
    static void runLoopRound(NKBLoopSwitch NKBNativeKeyboard::*loop, Round round, Next next);

    // The next tick, 0.1 s on; one the platform need not wake up for while the keyboard has
    // settled and nothing waits (NKBTickSchedule).
    void scheduleNextTick(bool idle);

    // One tick: advances the keyboard state machine, then (unless it waits) processes the events
    // queued when the pass begins, in order, and reports a changed keyboard height.
    void update();

    // The next queued event, or null.
    std::shared_ptr<NKBIUnityEvent> popEvent();

    void processKeyboardShowEvent(const NKBKeyboardShowEvent& event);
    void processKeyboardHideEvent(const NKBKeyboardHideEvent& event);
    void processTextEditUpdateEvent(const NKBTextEditUpdateEvent& event);

    // A focus hold ends: the view drops the focus it took, if it still has it and no show has
    // been processed since the hold (`showsAtHold` shows had been).
    void releaseFocusHold(const NKBInputView& view, uint64_t showsAtHold);

    // Makes the hidden view that suits the field current. Switching views sets PendingReshow and
    // only then takes the focus from the old view.
    void determineCurrentView(int32_t autofillType, int32_t lineType);

    // The restore task: from any state to PendingShow with both start times now, and the current
    // view takes the focus as it stands.
    void beginPendingShow();

    // A keyboard going away unasked (Visible for at least 0.5 s, or PendingShow after a keyboard
    // was seen) is reported as a cancel and the state becomes Hidden.
    void onKeyboardWillHide();

    // The engine's picture of the keyboard through a hardware keyboard's coming and going. Once
    // the update has settled (Hidden or Visible): an on-screen keyboard that has given way to a
    // hardware keyboard while the engine believes it up is a cancel; one that comes back for the
    // field that kept the focus, the hardware keyboard gone, is shown again (its height follows
    // at the end of the tick).
    void followHardwareKeyboard();

    // The three reports that change what the engine believes of the keyboard.
    void reportShown();
    void reportHidden();
    void reportCancel();

    // The shared should-change decision and did-change handling of both view kinds.
    bool shouldChangeText(platform::TextInput& input, platform::Range range,
                          const std::u16string& replacement);
    void handleTextChange(platform::TextInput& input);

    // The window the hidden views live in; the controller keeps it alive, so no other
    // application's window ever takes its address.
    const platform::Window& keyWindow() const { return *window_; }

    // The uptime clock, in seconds.
    double now() const;

    platform::Application& application_;
    const std::shared_ptr<platform::Window> window_;
    const std::shared_ptr<NKBUnityCallback> unityCallback_;
    const std::shared_ptr<NKBThreadsafeQueue> unityEventQueue_ =
        std::make_shared<NKBThreadsafeQueue>();
    NKBEditedField field_;
    NKBKeyboardMetrics metrics_;
    std::unique_ptr<NKBHiddenInputs> inputs_;

    // updatesEnabled and cancelUpdateWhenDone.
    NKBLoopSwitch updateLoop_;
    // When the update loop's next tick runs. Hurried by every request queued, every keyboard
    // and hardware keyboard notification, a restore, a focus hold and a declaration.
    NKBTickSchedule updateSchedule_;
    // hardwareKeyboardUpdatesEnabled and cancelHardwareKeyboardUpdateWhenDone.
    NKBLoopSwitch hardwareKeyboardPoll_;
    // When the poll's next check runs: every 3 s, waking the platform only when the hardware
    // keyboard's notification or the poll's disabling says that a check has something to see.
    NKBTickSchedule hardwareKeyboardSchedule_;
    int32_t state_ = NKBKeyboardStateHidden;
    // The event the tick's pass is applying, or after the pass the last show or hide it applied
    // until a pass finds no event; null otherwise. User edits are held while it is set.
    std::shared_ptr<NKBIUnityEvent> currentEvent_;
    // Whether the last pass applied an event: the tick after it is not idle.
    bool passFoundEvent_ = false;
    // What the engine was told last: shown (true), or hidden or cancelled.
    bool engineBelievesShown_ = false;
    // The on-screen keyboard gave way to a hardware keyboard while the field kept the focus: when
    // it comes back for that field, the engine hears it. Cleared by every show, hide, restore and
    // focus hold.
    bool keyboardGaveWay_ = false;
    // Shows processed so far: a focus hold releases only while none came after it.
    uint64_t showsProcessed_ = 0;
    double visibleStartTime_ = 0;
    double pendingStartTime_ = 0;
};
