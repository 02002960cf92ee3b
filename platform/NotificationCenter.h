#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Notification.h"

namespace platform {

// Delivers notifications by name to the observers registered for that name. Thread-safe.
class NotificationCenter {
  public:
    using Handler = std::function<void(const Notification&)>;

    // Registers the handler for notifications of the given name. The observer is held weakly:
    // once it has gone its handlers are never called again and are dropped. An observer is never
    // removed otherwise; registering twice calls the handler twice. An empty handler is dropped.
    void addObserver(std::weak_ptr<const void> observer, std::string name, Handler handler);

    // Calls, synchronously on the calling thread, every handler registered for the
    // notification's name whose observer lives, in the order they were added. The observer is
    // kept alive while its handler runs. A handler may add observers (called from the next post
    // on) and may post.
    void post(const Notification& notification);

    // Number of registrations whose observer still lives.
    size_t observerCount() const;

  private:
    struct Registration {
        std::weak_ptr<const void> observer;
        std::string name;
        std::shared_ptr<const Handler> handler;
    };

    mutable std::mutex mutex_;
    std::vector<Registration> registrations_;
};

}  // namespace platform
