#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "bridge/NKBIUnityEvent.h"
#include "bridge/NKBQueueNode.h"

// First-in, first-out queue of engine events, shared by the engine's calling threads (which
// enqueue) and the main thread (the only consumer). Every operation holds the queue's one lock
// for its whole duration, so each is atomic with respect to all the others; none calls back into
// the queue. The queue has no size limit. Destroying a queue frees its events like clear().
// The nodes of dequeued events are kept (empty, up to a small number) and reused by later
// enqueues, so that a steady flow of events allocates nothing but the events themselves.
class NKBThreadsafeQueue {
  public:
    NKBThreadsafeQueue() = default;
    NKBThreadsafeQueue(const NKBThreadsafeQueue&) = delete;
    NKBThreadsafeQueue& operator=(const NKBThreadsafeQueue&) = delete;

    // Appends the event at the tail. The same event may be queued more than once and then comes
    // out once per time it went in. A null event is not queued, so that dequeue's null always
    // means an empty queue. Any thread.
    void enqueue(std::shared_ptr<NKBIUnityEvent> event);

    // Removes and returns the event at the head; null when the queue is empty, which it leaves
    // unchanged. Any thread.
    std::shared_ptr<NKBIUnityEvent> dequeue();

    // True when that very event object is queued; an equal but distinct event does not count.
    // Walks the queue. Any thread.
    bool contains(const std::shared_ptr<NKBIUnityEvent>& event) const;

    // The number of queued events. Any thread.
    uint64_t getCount() const;

    // Removes every event, in time proportional to the queue's length and constant stack space.
    // The queue's references to the events are dropped after the lock is released. Any thread.
    void clear();

  private:
    mutable std::mutex queueLock_;
    std::unique_ptr<NKBQueueNode> firstNode_;
    NKBQueueNode* lastNode_ = nullptr;
    uint64_t count_ = 0;
    // Empty nodes for reuse, chained through their next links.
    std::unique_ptr<NKBQueueNode> spareNodes_;
    size_t spareCount_ = 0;
};
