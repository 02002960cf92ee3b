// Creation of the controller, the singleton, the update loop and the tick.
#include "bridge/NKBNativeKeyboard.h"

#include <mutex>

#include "platform/Application.h"
#include "util/NKBUtil.h"

namespace {

// How long the tick waits for the keyboard to appear or to go before it reports anyway.
constexpr double keyboardWaitTimeout = 1.5;
// The tick's period while updates are enabled.
constexpr float updateInterval = 0.1f;

// The content types that let the platform's autofill recognise a field.
constexpr const char* contentTypeUsername = "username";
constexpr const char* contentTypePassword = "password";
constexpr const char* contentTypeNewPassword = "new-password";
constexpr const char* contentTypeOneTimeCode = "one-time-code";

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

void NKBNativeKeyboard::initialize(NKBTextEditUpdateCallback onTextEditUpdate,
                                   NKBKeyboardShowCallback onKeyboardShow,
                                   NKBKeyboardHideCallback onKeyboardHide,
                                   NKBKeyboardDoneCallback onKeyboardDone,
                                   NKBKeyboardNextCallback onKeyboardNext,
                                   NKBKeyboardCancelCallback onKeyboardCancel,
                                   NKBSpecialKeyCallback onKeyboardDelete,
                                   NKBKeyboardHeightChangedCallback onKeyboardHeightChanged,
                                   NKBHardwareKeyboardChangedCallback onHardwareKeyboardChanged) {
    // The constructor is private, so make_shared cannot reach it.
    std::shared_ptr<NKBNativeKeyboard> controller(new NKBNativeKeyboard());
    {
        auto& holder = singleton();
        const std::lock_guard lock(holder.mutex);
        holder.instance = controller;
    }
    controller->initWithCallbacks(std::make_shared<NKBUnityCallback>(
        onTextEditUpdate, onKeyboardShow, onKeyboardHide, onKeyboardDone, onKeyboardNext,
        onKeyboardCancel, onKeyboardDelete, onKeyboardHeightChanged, onHardwareKeyboardChanged));
}

std::shared_ptr<NKBNativeKeyboard> NKBNativeKeyboard::getInstance() {
    auto& holder = singleton();
    const std::lock_guard lock(holder.mutex);
    return holder.instance;
}

void NKBNativeKeyboard::initWithCallbacks(std::shared_ptr<NKBUnityCallback> callbacks) {
    unityEventQueue_ = std::make_shared<NKBThreadsafeQueue>();
    unityCallback_ = std::move(callbacks);
    textValidator_ = std::make_shared<NKBTextValidator>();
    state_ = NKBKeyboardStateHidden;
    window_ = std::static_pointer_cast<platform::Window>(
        platform::Application::shared().keyWindow().shared_from_this());

    // Outside the visible area: left of the origin by twice their width, stacked upwards.
    usernameView_ = makeSingleLineView({-500, 0, 250, 50}, contentTypeUsername);
    passwordView_ = makeSingleLineView({-500, -50, 250, 50}, contentTypePassword);
    newpasswordView_ = makeSingleLineView({-500, -100, 250, 50}, contentTypeNewPassword);
    oneTimeCodeView_ = makeSingleLineView({-500, -150, 250, 50}, contentTypeOneTimeCode);
    singleLineView_ = makeSingleLineView({-500, -200, 250, 50}, {});
    multilineView_ = std::make_shared<NKBMultilineView>(platform::Rect{-500, -250, 250, 50});
    multilineView_->setDelegate(std::weak_ptr<platform::TextViewDelegate>(shared_from_this()));
    multilineView_->setMyDelegate(std::weak_ptr<NKBMultilineViewDelegate>(shared_from_this()));
    window_->addSubview(multilineView_);

    currentView_ = singleLineView_;
    auto& shortcuts = singleLineView_->getShortcut();
    originalLeadingBarButtonGroups_ = shortcuts.leadingBarButtonGroups();
    originalTrailingBarButtonGroups_ = shortcuts.trailingBarButtonGroups();

    observeKeyboardNotifications();

    updateHandler_ = [] { runUpdateHandler(); };
    hardwareKeyboardUpdateHandler_ = [] { runHardwareKeyboardUpdateHandler(); };
}

std::shared_ptr<NKBSingleLineView> NKBNativeKeyboard::makeSingleLineView(platform::Rect frame,
                                                                         std::string contentType) {
    auto view = std::make_shared<NKBSingleLineView>(frame);
    view->setDelegate(std::weak_ptr<platform::TextFieldDelegate>(shared_from_this()));
    view->setMyDelegate(std::weak_ptr<NKBSingleLineViewDelegate>(shared_from_this()));
    const std::weak_ptr<NKBNativeKeyboard> weakSelf = weak_from_this();
    view->addTarget(
        weakSelf,
        [weakSelf](platform::TextField& textField) {
            if (const auto self = weakSelf.lock()) {
                self->textFieldDidChange(textField);
            }
        },
        platform::ControlEventEditingChanged);
    if (!contentType.empty()) {
        view->setTextContentType(std::move(contentType));
    }
    window_->addSubview(view);
    return view;
}

void NKBNativeKeyboard::setCompositionCallback(NKBCompositionCallback callback) {
    unityCallback_->setComposition(callback);
}

void NKBNativeKeyboard::enableUpdates() {
    if (updateLoop_.enable()) {
        NKBUtil::runOnMainThread(updateHandler_, 0);
    }
}

void NKBNativeKeyboard::disableUpdates() {
    updateLoop_.disable();
}

void NKBNativeKeyboard::runUpdateHandler() {
    const auto controller = getInstance();
    if (!controller) {
        return;
    }
    controller->update();
    // Idle: nothing queued, and the tick's pass found no event.
    const bool idle = controller->unityEventQueue_->getCount() == 0 && !controller->currentEvent_;
    if (controller->updateLoop_.runAgain(idle)) {
        NKBUtil::runOnMainThread(controller->updateHandler_, updateInterval);
    }
}

void NKBNativeKeyboard::update() {
    switch (state_) {
        case NKBKeyboardStatePendingReshow:
            updateKeyboardVisibility();
            if (!keyboardVisible_) {
                state_ = NKBKeyboardStatePendingShow;
                currentView_->requestFocus();
                currentView_->refreshInputViews();
            }
            return;
        case NKBKeyboardStatePendingShow:
            updateKeyboardVisibility();
            if (!keyboardVisible_ && now() - pendingStartTime_ <= keyboardWaitTimeout) {
                currentView_->requestFocus();
                return;
            }
            state_ = NKBKeyboardStateVisible;
            unityCallback_->onKeyboardShow();
            break;
        case NKBKeyboardStatePendingHide:
            updateKeyboardVisibility();
            if (keyboardVisible_ && now() - pendingStartTime_ <= keyboardWaitTimeout) {
                currentView_->loseFocus();
                return;
            }
            visibleStartTime_ = now();
            state_ = NKBKeyboardStateHidden;
            unityCallback_->onKeyboardHide();
            break;
        default:
            break;
    }

    currentEvent_ = nullptr;
    while (auto event = popEvent()) {
        currentEvent_ = event;
        switch (event->getType()) {
            case NKBEventTypeTextEditUpdate:
                processTextEditUpdateEvent(static_cast<const NKBTextEditUpdateEvent&>(*event));
                break;
            case NKBEventTypeKeyboardShow:
                processKeyboardShowEvent(static_cast<const NKBKeyboardShowEvent&>(*event));
                break;
            case NKBEventTypeKeyboardHide:
                processKeyboardHideEvent(static_cast<const NKBKeyboardHideEvent&>(*event));
                break;
            default:
                break;
        }
    }
    if (!currentEvent_) {
        handleHeldEdit();
    }

    updateKeyboardHeight();
}

std::shared_ptr<NKBIUnityEvent> NKBNativeKeyboard::popEvent() {
    if (unityEventQueue_->getCount() == 0) {
        return nullptr;
    }
    return unityEventQueue_->dequeue();
}

double NKBNativeKeyboard::now() {
    return platform::Application::shared().mainQueue().uptime();
}

std::string_view NKBNativeKeyboard::currentViewName() const {
    const NKBInputView* const current = currentView_.get();
    if (current == usernameView_.get()) {
        return "usernameView";
    }
    if (current == passwordView_.get()) {
        return "passwordView";
    }
    if (current == newpasswordView_.get()) {
        return "newpasswordView";
    }
    if (current == oneTimeCodeView_.get()) {
        return "oneTimeCodeView";
    }
    if (current == multilineView_.get()) {
        return "multilineView";
    }
    return "singleLineView";
}

platform::TextInput& NKBNativeKeyboard::currentTextInput() const {
    return dynamic_cast<platform::TextInput&>(*currentView_);
}
