#pragma once

#include <cstdint>
#include <string>

namespace platform {

class Application;

namespace sim {

// The person holding the simulated phone: edits go to the input that has the focus, the way a
// device delivers them, and with no focused input they do nothing. Time passes only when the
// person waits, and only on the virtual clock. Main thread only. It acts only through the
// platform's own classes, so that the scenario runner, the simulated phone's C interface and the
// fuzzer drive the phone as a device's user would; nothing in the bridge uses it.
class SimulatedUser {
  public:
    explicit SimulatedUser(Application& application) : application_(application) {}

    // One key press per code point, each inserted over the selection of the input that has the
    // focus at that moment (a key press may move the focus). A surrogate pair is one key; a lone
    // surrogate is a key of its own.
    void type(const std::u16string& text);

    // One insertion of the whole text over the selection.
    void paste(const std::u16string& text);

    // The return key: the focused input is asked to insert a line feed.
    void pressReturn();

    // The delete key.
    void pressDelete();

    // Selects from start to end (clamped into the text and ordered by the input).
    void select(int32_t start, int32_t end);

    // Dismisses the on-screen keyboard: the focused input resigns.
    void dismiss();

    // The input method shows the text as marked (uncommitted) text, with the caret at its end:
    // it replaces the marked text or, with nothing marked, the selection. "" removes the marked
    // text.
    void compose(const std::u16string& text);

    // The input method commits the marked text as it stands.
    void commit();

    // Attaches or detaches a hardware keyboard.
    void setHardwareKeyboardAttached(bool attached);

    // Runs the main queue for that many seconds on the virtual clock; on the real clock the queue
    // runs by itself and this does nothing.
    void wait(double seconds);

  private:
    Application& application_;
};

}  // namespace sim
}  // namespace platform
