/*
 * Gives a fresh application the shared place for the scope's lifetime.
 */
#include "platform/ApplicationScope.h"

namespace platform {

ApplicationScope::ApplicationScope(MainQueue::ClockKind clock)
    : application_(std::make_unique<Application>(clock)),
      previous_(Application::install(application_.get())) {}

ApplicationScope::~ApplicationScope() {
    // Restored before the application is destroyed, so shared never returns a dead one.
    Application::install(previous_);
    application_.reset();
}

}  // namespace platform
