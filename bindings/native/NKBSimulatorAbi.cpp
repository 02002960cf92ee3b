// The C interface of the simulated phone: one phone at a time, made and ended by the host, with
// the person holding it acting through SimulatedUser, as in a scenario.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <nkb/nkb_simulator.h>

#include "platform/ApplicationScope.h"
#include "platform/sim/SimulatedUser.h"
#include "util/Extensions.h"

namespace {

using platform::sim::SimulatedUser;

// The longest wait of one call. The bridge's update runs every 0.1 s for as long as the wait
// lasts, so a wait of years would keep the caller busy for hours; an hour of virtual time is
// 36,000 updates, a fraction of a second.
constexpr double longestWaitSeconds = 3600;

// A phone on the virtual clock, installed as the process's application while it lives.
class SimulatedPhone {
  public:
    SimulatedPhone()
        : scope_(platform::MainQueue::ClockKind::Virtual), user_(scope_.application()) {}

    platform::MainQueue& mainQueue() { return scope_.application().mainQueue(); }

    // Lets the user act, unless a call is acting on the phone already: a call made from inside
    // another (from an engine callback) does nothing, since ending the phone or running its queue
    // again there would pull the ground from under the call that is running. Exceptions stop
    // here: none may cross into the caller.
    template <typename Action>
    void act(Action&& action) noexcept {
        if (busy_) {
            return;
        }
        busy_ = true;
        try {
            action(user_);
        } catch (...) {
        }
        busy_ = false;
    }

    bool busy() const { return busy_; }

  private:
    platform::ApplicationScope scope_;
    SimulatedUser user_;
    bool busy_ = false;
};

// The running phone. Main thread only, like everything the phone does.
std::unique_ptr<SimulatedPhone>& runningPhone() {
    static std::unique_ptr<SimulatedPhone> phone;
    return phone;
}

template <typename Action>
void act(Action&& action) noexcept {
    if (const auto& phone = runningPhone()) {
        phone->act(std::forward<Action>(action));
    }
}

// The action with the decoded text; nothing for text that is not valid UTF-8.
template <typename Action>
void actWithText(const char* text, Action&& action) noexcept {
    act([&](SimulatedUser& user) {
        if (const std::optional<std::u16string> decoded = Extensions::fromUnityString(text)) {
            action(user, *decoded);
        }
    });
}

}  // namespace

extern "C" {

int32_t NKBSimulatorStart(void) {
    if (runningPhone()) {
        return 0;
    }
    try {
        runningPhone() = std::make_unique<SimulatedPhone>();
        return 1;
    } catch (...) {
        return 0;
    }
}

void NKBSimulatorStop(void) {
    if (runningPhone() && !runningPhone()->busy()) {
        runningPhone().reset();
    }
}

double NKBSimulatorTime(void) {
    const auto& phone = runningPhone();
    return phone ? phone->mainQueue().uptime() : 0;
}

void NKBSimulatorWait(double seconds) {
    act([seconds](SimulatedUser& user) {
        // Written so that NaN waits for nothing.
        user.wait(seconds > 0 ? std::min(seconds, longestWaitSeconds) : 0);
    });
}

void NKBSimulatorType(const char* text) {
    actWithText(text,
                [](SimulatedUser& user, const std::u16string& decoded) { user.type(decoded); });
}

void NKBSimulatorPaste(const char* text) {
    actWithText(text,
                [](SimulatedUser& user, const std::u16string& decoded) { user.paste(decoded); });
}

void NKBSimulatorReturn(void) {
    act([](SimulatedUser& user) { user.pressReturn(); });
}

void NKBSimulatorDelete(void) {
    act([](SimulatedUser& user) { user.pressDelete(); });
}

void NKBSimulatorSelect(int32_t start, int32_t end) {
    act([start, end](SimulatedUser& user) { user.select(start, end); });
}

void NKBSimulatorDismiss(void) {
    act([](SimulatedUser& user) { user.dismiss(); });
}

void NKBSimulatorCompose(const char* text) {
    actWithText(text,
                [](SimulatedUser& user, const std::u16string& decoded) { user.compose(decoded); });
}

void NKBSimulatorCommit(void) {
    act([](SimulatedUser& user) { user.commit(); });
}

void NKBSimulatorHardwareKeyboard(int32_t attached) {
    act([attached](SimulatedUser& user) { user.setHardwareKeyboardAttached(attached != 0); });
}

int64_t NKBSimulatorTextBuffersOutstanding(void) {
    return Extensions::unityStringsOutstanding();
}

}  // extern "C"
