#pragma once

#include <optional>

namespace platform {

class Application;

// The switch for a hardware keyboard. Attaching one takes the on-screen keyboard away as a
// resign would; detaching it brings the on-screen keyboard back as a focus would when an input
// has the focus. Every change of what queryAttached() answers is posted as
// hardwareKeyboardDidChangeNotification, after the on-screen keyboard's own notifications, so
// that nobody needs to poll. Main thread only.
class HardwareKeyboard {
  public:
    explicit HardwareKeyboard(Application& application);
    HardwareKeyboard(const HardwareKeyboard&) = delete;
    HardwareKeyboard& operator=(const HardwareKeyboard&) = delete;

    // Attaching an attached keyboard, or detaching a detached one, does nothing.
    void attach();
    void detach();
    bool isAttached() const { return attached_; }

    // The query a program asks: isAttached(); none when the query is unavailable; throws
    // platform::Exception when it is set to fail (failing wins over unavailable).
    std::optional<bool> queryAttached() const;

    // Available and not failing unless set.
    void setQueryAvailable(bool available);
    void setQueryFails(bool fails);

  private:
    // Sets the flag; a change is posted.
    void change(bool& flag, bool value);
    // Posts hardwareKeyboardDidChangeNotification.
    void changed();

    Application& application_;
    bool attached_ = false;
    bool queryAvailable_ = true;
    bool queryFails_ = false;
};

}  // namespace platform
