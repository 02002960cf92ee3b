/*
 * Keeps a list of registrations by name, each a weakly held observer with a shared handler. Post
 * prunes the dead observers and copies the matching entries under the mutex, then calls the
 * handlers without the lock.
 */
#include "platform/NotificationCenter.h"

#include <algorithm>
#include <utility>

namespace platform {

void NotificationCenter::addObserver(std::weak_ptr<const void> observer, std::string name,
                                     Handler handler) {
    // An empty handler is never stored, so post can call every stored handler without checking it.
    if (!handler) {
        return;
    }
    const std::lock_guard lock(mutex_);
    // The handler lives behind a shared pointer, so a post's snapshot shares it rather than
    // copying the function.
    registrations_.push_back({std::move(observer), std::move(name),
                              std::make_shared<const Handler>(std::move(handler))});
}

void NotificationCenter::post(const Notification& notification) {
    // The handlers run without the lock, on a snapshot: they may register and post themselves.
    std::vector<std::pair<std::weak_ptr<const void>, std::shared_ptr<const Handler>>> matching;
    {
        const std::lock_guard lock(mutex_);
        // Pruning on every post keeps the list from growing with observers that have gone.
        std::erase_if(registrations_, [](const Registration& registration) {
            return registration.observer.expired();
        });
        for (const Registration& registration : registrations_) {
            if (registration.name == notification.name) {
                matching.emplace_back(registration.observer, registration.handler);
            }
        }
    }
    for (const auto& [observer, handler] : matching) {
        // An observer that has gone meanwhile, also during an earlier handler, is skipped.
        if (const auto alive = observer.lock()) {
            (*handler)(notification);
        }
    }
}

size_t NotificationCenter::observerCount() const {
    const std::lock_guard lock(mutex_);
    // Counts without pruning because this method is const, so expired entries stay in the list
    // until the next post.
    return static_cast<size_t>(std::count_if(
        registrations_.begin(), registrations_.end(),
        [](const Registration& registration) { return !registration.observer.expired(); }));
}

}  // namespace platform
