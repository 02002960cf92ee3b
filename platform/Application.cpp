/*
 * Keeps one process-wide pointer to the installed application, swapped by install and read by
 * shared, which falls back to a default real-clock application while nothing is installed.
 */
#include "platform/Application.h"

#include <atomic>
#include <mutex>

namespace platform {

namespace {

// Null means nothing is installed; the acquire load pairs with the exchange's release, so a thread
// that sees the pointer also sees the finished application.
std::atomic<Application*> installedApplication{nullptr};

}  // namespace

Application::Application(MainQueue::ClockKind clock)
    : keyboard_(*this),
      hardwareKeyboard_(*this),
      keyWindow_(std::make_shared<Window>(screen_.bounds())),
      mainQueue_(clock) {
    screen_.setBoundsListener([this](const Rect& bounds) { keyWindow_->setFrame(bounds); });
}

Application::~Application() = default;

Application& Application::shared() {
    if (Application* const application = installedApplication.load(std::memory_order_acquire)) {
        return *application;
    }
    // Made once, on first need, and kept for the process.
    static Application defaultApplication(MainQueue::ClockKind::Real);
    return defaultApplication;
}

Application* Application::install(Application* application) {
    return installedApplication.exchange(application, std::memory_order_acq_rel);
}

}  // namespace platform
