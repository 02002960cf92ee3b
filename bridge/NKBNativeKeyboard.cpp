// Creation of the controller, the singleton, the update loop and the tick, the keyboard
// notifications and the hardware-keyboard poll.
#include "bridge/NKBNativeKeyboard.h"

#include <mutex>
#include <utility>

#include "bridge/NKBInputText.h"
#include "util/NKBUtil.h"

namespace {

// How long the tick waits for the keyboard to appear or to go before it reports anyway.
constexpr double keyboardWaitTimeout = 1.5;
// The tick's period while updates are enabled.
constexpr float updateInterval = 0.1f;
// A will-hide this soon after a show is the old keyboard going, not the user dismissing it.
constexpr double cancelGracePeriod = 0.5;
constexpr float hardwareKeyboardPollInterval = 3.0f;

// The singleton, read and replaced under its own lock.
struct Singleton {
    std::mutex mutex;
    std::shared_ptr<NKBNativeKeyboard> instance;
};

Singleton& singleton() {
    static Singleton value;
    return value;
}

}  // namespace

NKBNativeKeyboard::NKBNativeKeyboard(const NKBUnityCallback::Functions& callbacks,
                                     platform::Application& application)
    : application_(application),
      window_(
          std::static_pointer_cast<platform::Window>(application.keyWindow().shared_from_this())),
      unityCallback_(std::make_shared<NKBUnityCallback>(callbacks)),
      field_(unityCallback_,
             [&log = application.log()](const std::string& line) { log.write(line); }),
      metrics_(unityCallback_, *window_, application.screen(), application.hardwareKeyboard()),
      updateSchedule_(application.mainQueue(), NKBUtil::nanoseconds(updateInterval),
                      runUpdateHandler),
      hardwareKeyboardSchedule_(application.mainQueue(),
                                NKBUtil::nanoseconds(hardwareKeyboardPollInterval),
                                runHardwareKeyboardUpdateHandler) {}

void NKBNativeKeyboard::initialize(const NKBUnityCallback::Functions& callbacks) {
    auto& application = platform::Application::shared();
    // The controller being replaced finishes with its engine while it is still the singleton,
    // and the new one takes the keyboard over as it stands. Only within one application: a
    // controller left from an application that has ended (a test's or a simulator session's) has
    // no keyboard, views or tasks of this one to hand over.
    auto previous = getInstance();
    if (previous && &previous->keyWindow() != &application.keyWindow()) {
        previous = nullptr;
    }
    if (previous) {
        previous->letGo();
    }
    // The constructor is private, so make_shared cannot reach it.
    std::shared_ptr<NKBNativeKeyboard> controller(new NKBNativeKeyboard(callbacks, application));
    {
        auto& holder = singleton();
        const std::lock_guard lock(holder.mutex);
        holder.instance = controller;
    }
    controller->attach(previous.get());
    // A new bridge starts without the fields the last one declared.
    platform::fieldDeclarations::declare({}, {}, {});
}

std::shared_ptr<NKBNativeKeyboard> NKBNativeKeyboard::getInstance() {
    auto& holder = singleton();
    const std::lock_guard lock(holder.mutex);
    return holder.instance;
}

void NKBNativeKeyboard::attach(NKBNativeKeyboard* previous) {
    inputs_ = std::make_unique<NKBHiddenInputs>(*window_, shared_from_this());
    observeKeyboardNotifications();
    if (previous != nullptr) {
        // The keyboard as it stands: a show finds it up at once, and this engine hears its
        // height. The tasks scheduled for the old controller run on the singleton, so their
        // switches come along: still one task per loop.
        metrics_.takeOver(previous->metrics_);
        updateLoop_ = previous->updateLoop_;
        updateSchedule_.takeOver(previous->updateSchedule_);
        hardwareKeyboardPoll_ = previous->hardwareKeyboardPoll_;
        hardwareKeyboardSchedule_.takeOver(previous->hardwareKeyboardSchedule_);
    }
}

void NKBNativeKeyboard::letGo() {
    // Not inside a request pass any more: the marked letters are committed and reported, and so
    // is an edit held back.
    currentEvent_ = nullptr;
    finishComposition();
    // The keyboard's going is this controller's own doing, no cancel.
    state_ = NKBKeyboardStateHidden;
    keyboardGaveWay_ = false;
    inputs_->currentView()->loseFocus();
}

bool NKBNativeKeyboard::replaced() const {
    return getInstance().get() != this;
}

void NKBNativeKeyboard::setCompositionCallback(NKBCompositionCallback callback) {
    unityCallback_->setComposition(callback);
}

void NKBNativeKeyboard::setFieldCallbacks(const NKBUnityCallback::FieldFunctions& functions) {
    unityCallback_->setFieldFunctions(functions);
}

void NKBNativeKeyboard::setFieldTappedCallback(NKBFieldTappedCallback callback) {
    unityCallback_->setFieldTapped(callback);
}

NKBNativeKeyboard::Inspection NKBNativeKeyboard::inspect() const {
    return {state_, metrics_.keyboardVisible(), metrics_.currentKeyboardHeight(),
            inputs_->currentViewName(), &inputs_->currentTextInput()};
}

void NKBNativeKeyboard::enableUpdates() {
    if (updateLoop_.enable()) {
        updateSchedule_.start();
    }
}

void NKBNativeKeyboard::disableUpdates() {
    updateLoop_.disable();
    // A tick left asleep would wait for the next request and apply it while updates are off: it
    // runs in its turn instead, finds nothing to do and stops the loop.
    updateSchedule_.hurry();
}

void NKBNativeKeyboard::runLoopRound(NKBLoopSwitch NKBNativeKeyboard::*loop, Round round,
                                     Next next) {
    const auto controller = getInstance();
    if (!controller) {
        return;
    }
    const bool idle = round(*controller);
    if (((*controller).*loop).runAgain(idle)) {
        next(*controller, idle);
    }
}

void NKBNativeKeyboard::runUpdateHandler() {
    runLoopRound(
        &NKBNativeKeyboard::updateLoop_,
        [](NKBNativeKeyboard& controller) {
            controller.update();
            // Idle: nothing queued, and the tick's pass found no event.
            return controller.unityEventQueue_->getCount() == 0 && !controller.passFoundEvent_;
        },
        [](NKBNativeKeyboard& controller, bool idle) { controller.scheduleNextTick(idle); });
}

void NKBNativeKeyboard::scheduleNextTick(bool idle) {
    // Settled (hidden, or shown with nobody typing), with nothing asked and no height to tell,
    // the next tick has nothing to do unless something happens first, and whatever does hurries
    // it: a request, a keyboard or hardware keyboard notification, a restore, a focus hold. The
    // platform need not wake up for it. The waiting states wait for a due time, and a keyboard
    // that gave way to a hardware keyboard waits for the focus as well: those stay awake.
    const bool settled = state_ == NKBKeyboardStateHidden || state_ == NKBKeyboardStateVisible;
    const bool asleep = idle && settled && !keyboardGaveWay_ && !field_.holdsEdit() &&
                        !metrics_.hasHeightToReport(state_);
    updateSchedule_.next(asleep);
    // A request queued from another thread while the tick was being posted lazily.
    if (asleep && unityEventQueue_->getCount() > 0) {
        updateSchedule_.hurry();
    }
}

void NKBNativeKeyboard::update() {
    NKBInputView& view = *inputs_->currentView();
    switch (state_) {
        case NKBKeyboardStatePendingReshow:
            metrics_.updateKeyboardVisibility(state_);
            if (!metrics_.keyboardVisible()) {
                state_ = NKBKeyboardStatePendingShow;
                view.requestFocus();
                view.refreshInputViews();
            }
            return;
        case NKBKeyboardStatePendingShow:
            metrics_.updateKeyboardVisibility(state_);
            if (!metrics_.keyboardVisible() && now() - pendingStartTime_ <= keyboardWaitTimeout) {
                view.requestFocus();
                return;
            }
            if (!metrics_.keyboardVisible() && metrics_.hardwareKeyboardAttached()) {
                // No on-screen keyboard came: a hardware keyboard serves the field, which keeps
                // the focus. The engine is not told of a keyboard that is not there; if it
                // believed one up (the field before), that one has gone.
                state_ = NKBKeyboardStateHidden;
                keyboardGaveWay_ = true;
                if (engineBelievesShown_) {
                    reportCancel();
                }
                break;
            }
            state_ = NKBKeyboardStateVisible;
            reportShown();
            break;
        case NKBKeyboardStatePendingHide:
            metrics_.updateKeyboardVisibility(state_);
            if (metrics_.keyboardVisible() && now() - pendingStartTime_ <= keyboardWaitTimeout) {
                view.loseFocus();
                return;
            }
            visibleStartTime_ = now();
            state_ = NKBKeyboardStateHidden;
            reportHidden();
            break;
        default:
            break;
    }
    followHardwareKeyboard();

    // The events queued when the pass begins; those the engine queues from inside its callbacks
    // meanwhile wait for the next tick, so that an engine answering every report with a push
    // cannot hold the tick for ever.
    currentEvent_ = nullptr;
    bool keyboardRequested = false;
    for (uint64_t queued = unityEventQueue_->getCount(); queued > 0; --queued) {
        auto event = popEvent();
        if (!event) {
            break;
        }
        currentEvent_ = event;
        switch (event->getType()) {
            case NKBEventTypeTextEditUpdate:
                processTextEditUpdateEvent(static_cast<const NKBTextEditUpdateEvent&>(*event));
                break;
            case NKBEventTypeKeyboardShow:
                keyboardRequested = true;
                processKeyboardShowEvent(static_cast<const NKBKeyboardShowEvent&>(*event));
                break;
            case NKBEventTypeKeyboardHide:
                keyboardRequested = true;
                processKeyboardHideEvent(static_cast<const NKBKeyboardHideEvent&>(*event));
                break;
            default:
                break;
        }
    }
    passFoundEvent_ = currentEvent_ != nullptr;
    // A show or hide holds the player's edits until a tick finds nothing to apply (the keyboard
    // is still coming or going meanwhile). Pushes hold them only while they are applied: an edit
    // made during the pass is reported at its end, and the next key's report waits for nothing,
    // however often the engine pushes.
    if (!keyboardRequested) {
        currentEvent_ = nullptr;
    }
    if (!currentEvent_) {
        NKBInputText input(inputs_->currentTextInput(), *inputs_->currentView());
        field_.handleHeldEdit(input);
    }

    metrics_.updateKeyboardHeight(state_);
}

std::shared_ptr<NKBIUnityEvent> NKBNativeKeyboard::popEvent() {
    if (unityEventQueue_->getCount() == 0) {
        return nullptr;
    }
    return unityEventQueue_->dequeue();
}

double NKBNativeKeyboard::now() const {
    return application_.mainQueue().uptime();
}

void NKBNativeKeyboard::onKeyboardWillHide() {
    const bool dismissedWhileVisible =
        state_ == NKBKeyboardStateVisible && now() - visibleStartTime_ >= cancelGracePeriod;
    const bool dismissedWhileAppearing =
        state_ == NKBKeyboardStatePendingShow && metrics_.currentKeyboardHeight() > 0;
    if (dismissedWhileVisible || dismissedWhileAppearing) {
        // A hardware keyboard attached takes the on-screen one away and leaves the field the
        // focus: the keyboard comes back for it when the hardware keyboard goes.
        keyboardGaveWay_ = metrics_.hardwareKeyboardAttached();
        reportCancel();
        state_ = NKBKeyboardStateHidden;
    }
}

void NKBNativeKeyboard::followHardwareKeyboard() {
    // The platform is asked only when the keyboard disagrees with the state, not at every tick.
    if (state_ == NKBKeyboardStateVisible && metrics_.currentKeyboardHeight() == 0 &&
        metrics_.hardwareKeyboardAttached()) {
        // Gone within the grace period after a show, where its will-hide was taken for the
        // keyboard's own coming and going: the hardware keyboard says otherwise.
        keyboardGaveWay_ = true;
        reportCancel();
        state_ = NKBKeyboardStateHidden;
    } else if (state_ == NKBKeyboardStateHidden && keyboardGaveWay_ &&
               metrics_.currentKeyboardHeight() > 0 &&
               inputs_->currentTextInput().isFirstResponder() &&
               !metrics_.hardwareKeyboardAttached()) {
        keyboardGaveWay_ = false;
        state_ = NKBKeyboardStateVisible;
        visibleStartTime_ = now();
        reportShown();
    }
}

void NKBNativeKeyboard::reportShown() {
    engineBelievesShown_ = true;
    unityCallback_->onKeyboardShow();
}

void NKBNativeKeyboard::reportHidden() {
    engineBelievesShown_ = false;
    unityCallback_->onKeyboardHide();
}

void NKBNativeKeyboard::reportCancel() {
    // The keyboard's going committed any marked letters: the engine hears them before the cancel.
    finishComposition();
    engineBelievesShown_ = false;
    unityCallback_->onKeyboardCancel(field_.fieldId());
}

void NKBNativeKeyboard::observeKeyboardNotifications() {
    using Handler = std::function<void(NKBNativeKeyboard&, const platform::Notification&)>;
    const std::pair<std::string_view, Handler> handlers[] = {
        {platform::keyboardDidShowNotification,
         [](NKBNativeKeyboard& self, const platform::Notification& notification) {
             self.metrics_.onKeyboardDidShow(notification, *self.inputs_->currentView());
         }},
        {platform::keyboardDidHideNotification,
         [](NKBNativeKeyboard& self, const platform::Notification& /*notification*/) {
             self.metrics_.onKeyboardDidHide();
         }},
        {platform::keyboardDidChangeFrameNotification,
         [](NKBNativeKeyboard& self, const platform::Notification& notification) {
             self.metrics_.onKeyboardDidChangeFrame(notification, *self.inputs_->currentView());
         }},
        {platform::keyboardWillHideNotification,
         [](NKBNativeKeyboard& self, const platform::Notification& /*notification*/) {
             self.onKeyboardWillHide();
         }},
        {platform::hardwareKeyboardDidChangeNotification,
         [](NKBNativeKeyboard& self, const platform::Notification& /*notification*/) {
             // The poll reports it in its turn; the tick follows it (followHardwareKeyboard).
             self.hardwareKeyboardSchedule_.hurry();
         }},
    };
    auto& center = application_.notificationCenter();
    const std::weak_ptr<NKBNativeKeyboard> weakSelf = weak_from_this();
    for (const auto& [name, method] : handlers) {
        // A copy of the binding: clang before 16 cannot capture a structured binding.
        const Handler handler = method;
        center.addObserver(weakSelf, std::string(name),
                           [weakSelf, handler](const platform::Notification& notification) {
                               const auto self = weakSelf.lock();
                               if (self && !self->replaced()) {
                                   handler(*self, notification);
                                   // The keyboard moved: the tick reports its height and
                                   // follows the keyboard's coming and going.
                                   self->updateSchedule_.hurry();
                               }
                           });
    }
}

void NKBNativeKeyboard::enableHardwareKeyboardUpdates() {
    if (hardwareKeyboardPoll_.enable()) {
        hardwareKeyboardSchedule_.start();
    }
}

void NKBNativeKeyboard::disableHardwareKeyboardUpdates() {
    hardwareKeyboardPoll_.disable();
    // The one last check runs in its turn, as the loop's end.
    hardwareKeyboardSchedule_.hurry();
}

void NKBNativeKeyboard::runHardwareKeyboardUpdateHandler() {
    runLoopRound(
        &NKBNativeKeyboard::hardwareKeyboardPoll_,
        [](NKBNativeKeyboard& controller) {
            controller.metrics_.updateHardwareKeyboardConnectivity();
            // Always idle: a disabled poll stops after this one last check.
            return true;
        },
        [](NKBNativeKeyboard& controller, bool /*idle*/) {
            // The platform posts every change of the answer: the next check need not wake it
            // unless one comes (hardwareKeyboardDidChangeNotification).
            controller.hardwareKeyboardSchedule_.next(true);
        });
}
