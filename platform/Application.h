#pragma once

#include <memory>

#include "platform/Device.h"
#include "platform/HardwareKeyboard.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "platform/SystemKeyboard.h"
#include "platform/TextInput.h"
#include "platform/Window.h"

namespace platform {

class ApplicationScope;

// The process's application: its main queue, notification centre, key window, screen, device,
// keyboards, log, and the input that has the focus.
class Application {
  public:
    explicit Application(MainQueue::ClockKind clock = MainQueue::ClockKind::Virtual);
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    ~Application();

    // The current application: the one installed by the innermost live ApplicationScope, or
    // else a default one on the real clock made on first use and kept for the process.
    // Thread-safe.
    static Application& shared();

    MainQueue& mainQueue() { return mainQueue_; }
    NotificationCenter& notificationCenter() { return notificationCenter_; }
    // The key window, covering the screen (it follows the screen's size).
    Window& keyWindow() { return *keyWindow_; }
    Screen& screen() { return screen_; }
    Device& device() { return device_; }
    SystemKeyboard& keyboard() { return keyboard_; }
    HardwareKeyboard& hardwareKeyboard() { return hardwareKeyboard_; }
    Log& log() { return log_; }

    // The input that has the focus, or null (also once it has been destroyed). Main thread.
    std::shared_ptr<TextInput> firstResponder() const { return firstResponder_.lock(); }

  private:
    friend class ApplicationScope;
    friend class TextInput;

    // Makes the application the shared one and returns the one it replaces (may be null).
    static Application* install(Application* application);

    void setFirstResponder(std::weak_ptr<TextInput> responder) {
        firstResponder_ = std::move(responder);
    }

    Log log_;
    NotificationCenter notificationCenter_;
    Screen screen_;
    Device device_;
    SystemKeyboard keyboard_;
    HardwareKeyboard hardwareKeyboard_;
    std::shared_ptr<Window> keyWindow_;
    std::weak_ptr<TextInput> firstResponder_;
    // Declared last so that it goes first: the tasks it still holds are let go while everything
    // they may refer to lives.
    MainQueue mainQueue_;
};

}  // namespace platform
