#pragma once

#include <memory>
#include <utility>

#include "bridge/NKBIUnityEvent.h"

// One link of NKBThreadsafeQueue. A node owns the node behind it (towards the tail) and points
// without owning to the node ahead of it (towards the head), so a chain has exactly one owner:
// whoever holds its first node.
class NKBQueueNode {
  public:
    // A node that holds the event, with no links.
    explicit NKBQueueNode(std::shared_ptr<NKBIUnityEvent> value) : value_(std::move(value)) {}

    // Frees the whole chain behind the node one node at a time, so that a chain of any length is
    // freed in constant stack space.
    ~NKBQueueNode();

    NKBQueueNode(const NKBQueueNode&) = delete;
    NKBQueueNode& operator=(const NKBQueueNode&) = delete;

    const std::shared_ptr<NKBIUnityEvent>& value() const { return value_; }
    // Moves the event out, leaving the node empty for reuse.
    std::shared_ptr<NKBIUnityEvent> takeValue() { return std::move(value_); }
    void setValue(std::shared_ptr<NKBIUnityEvent> value) { value_ = std::move(value); }

    // The node behind this one, or null at the tail.
    NKBQueueNode* next() const { return next_.get(); }
    // Appends the node (and whatever chain it owns) behind this one; a node already there is freed.
    void setNext(std::unique_ptr<NKBQueueNode> node) { next_ = std::move(node); }
    // Cuts the link to the node behind and hands that node (with its chain) to the caller.
    std::unique_ptr<NKBQueueNode> releaseNext() { return std::move(next_); }

    // The node ahead of this one, or null at the head.
    NKBQueueNode* previous() const { return previous_; }
    void setPrevious(NKBQueueNode* node) { previous_ = node; }

  private:
    std::shared_ptr<NKBIUnityEvent> value_;
    std::unique_ptr<NKBQueueNode> next_;
    NKBQueueNode* previous_ = nullptr;
};
