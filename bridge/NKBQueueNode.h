#pragma once

#include <memory>
#include <utility>

#include "bridge/NKBIUnityEvent.h"

// One link of NKBThreadsafeQueue: an event and the nodes ahead of it (towards the head) and
// behind it (towards the tail). The links do not own: the queue owns its nodes in blocks and
// reuses them, so that no node is freed on its own and no chain is freed node by node.
class NKBQueueNode {
  public:
    // A node that holds the event, with no links.
    explicit NKBQueueNode(std::shared_ptr<NKBIUnityEvent> value = nullptr)
        : value_(std::move(value)) {}

    NKBQueueNode(const NKBQueueNode&) = delete;
    NKBQueueNode& operator=(const NKBQueueNode&) = delete;

    const std::shared_ptr<NKBIUnityEvent>& value() const { return value_; }
    // Moves the event out, leaving the node empty for reuse.
    std::shared_ptr<NKBIUnityEvent> takeValue() { return std::move(value_); }
    void setValue(std::shared_ptr<NKBIUnityEvent> value) { value_ = std::move(value); }

    // The node behind this one, or null at the tail.
    NKBQueueNode* next() const { return next_; }
    void setNext(NKBQueueNode* node) { next_ = node; }

    // The node ahead of this one, or null at the head.
    NKBQueueNode* previous() const { return previous_; }
    void setPrevious(NKBQueueNode* node) { previous_ = node; }

  private:
    std::shared_ptr<NKBIUnityEvent> value_;
    NKBQueueNode* next_ = nullptr;
    NKBQueueNode* previous_ = nullptr;
};
