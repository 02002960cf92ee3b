#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "bridge/NKBIUnityEvent.h"
#include "bridge/NKBQueueNode.h"

// First-in, first-out queue of engine events, shared by the engine's calling threads (which
// enqueue) and the main thread (the only consumer). Every operation holds the queue's one lock
// for its whole duration, so each is atomic with respect to all the others; none calls back into
// the queue. The queue has no size limit. Destroying a queue frees its events like clear().
//
// Nodes come in blocks allocated outside the lock (an enqueue that finds no spare node lets the
// lock go while it allocates a block, then changes the queue in one holding) and are reused
// after their event is dequeued, oldest spare first, so that a flow of events allocates little
// more than the events themselves and a producer rarely writes where the consumer just read. When
// the queue runs empty holding more than a few blocks, they are all freed (after the lock is
// released): memory follows the longest the queue has been since it last ran empty.
class NKBThreadsafeQueue {
  public:
    NKBThreadsafeQueue() = default;
    ~NKBThreadsafeQueue();
    NKBThreadsafeQueue(const NKBThreadsafeQueue&) = delete;
    NKBThreadsafeQueue& operator=(const NKBThreadsafeQueue&) = delete;

    // Appends the event at the tail. The same event may be queued more than once and then comes
    // out once per time it went in. A null event is not queued, so that dequeue's null always
    // means an empty queue. Any thread.
    void enqueue(std::shared_ptr<NKBIUnityEvent> event);

    // Removes and returns the event at the head, moved out of its node; null when the queue is
    // empty, which it leaves unchanged. Any thread.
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
    using Block = std::unique_ptr<NKBQueueNode[]>;
    using Blocks = std::vector<Block>;

    // A block of empty nodes chained in order.
    static Block newBlock();
    // Links a new block's chain in as spares. Under the lock.
    void addSpares(Block block);
    // Drops the events still held by the chain from the node on, then frees the blocks; called
    // without the lock on nodes no longer linked to the queue.
    static void release(NKBQueueNode* first, Blocks blocks);

    mutable std::mutex queueLock_;
    NKBQueueNode* firstNode_ = nullptr;
    NKBQueueNode* lastNode_ = nullptr;
    uint64_t count_ = 0;
    // Empty nodes, chained through their next links, reused first in, first out: a node comes
    // back into use only after every other spare did, so producers rarely write into the cache
    // line the consumer has just read.
    NKBQueueNode* spareNodes_ = nullptr;
    NKBQueueNode* lastSpareNode_ = nullptr;
    // Every node, queued or spare, lives in one of these.
    Blocks blocks_;
};
