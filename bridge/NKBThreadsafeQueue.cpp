#include "bridge/NKBThreadsafeQueue.h"

#include <utility>

namespace {

// Enough for the bursts of requests between two ticks; more nodes than this are freed.
constexpr size_t maxSpareNodes = 64;

}  // namespace

void NKBThreadsafeQueue::enqueue(std::shared_ptr<NKBIUnityEvent> event) {
    if (!event) {
        return;
    }
    const std::lock_guard lock(queueLock_);
    std::unique_ptr<NKBQueueNode> node;
    if (spareNodes_) {
        node = std::move(spareNodes_);
        spareNodes_ = node->releaseNext();
        --spareCount_;
        node->setValue(std::move(event));
    } else {
        node = std::make_unique<NKBQueueNode>(std::move(event));
    }
    NKBQueueNode* const newLast = node.get();
    if (lastNode_ != nullptr) {
        node->setPrevious(lastNode_);
        lastNode_->setNext(std::move(node));
        ++count_;
    } else {
        firstNode_ = std::move(node);
        count_ = 1;
    }
    lastNode_ = newLast;
}

std::shared_ptr<NKBIUnityEvent> NKBThreadsafeQueue::dequeue() {
    std::unique_ptr<NKBQueueNode> head;  // freed after the lock is released when not kept
    const std::lock_guard lock(queueLock_);
    if (!firstNode_) {
        return nullptr;
    }
    head = std::move(firstNode_);
    firstNode_ = head->releaseNext();
    if (firstNode_) {
        firstNode_->setPrevious(nullptr);
        --count_;
    } else {
        lastNode_ = nullptr;
        count_ = 0;
    }
    auto event = head->takeValue();
    if (spareCount_ < maxSpareNodes) {
        head->setNext(std::move(spareNodes_));
        spareNodes_ = std::move(head);
        ++spareCount_;
    }
    return event;
}

bool NKBThreadsafeQueue::contains(const std::shared_ptr<NKBIUnityEvent>& event) const {
    const std::lock_guard lock(queueLock_);
    for (const NKBQueueNode* node = firstNode_.get(); node != nullptr; node = node->next()) {
        if (node->value() == event) {
            return true;
        }
    }
    return false;
}

uint64_t NKBThreadsafeQueue::getCount() const {
    const std::lock_guard lock(queueLock_);
    return count_;
}

void NKBThreadsafeQueue::clear() {
    std::unique_ptr<NKBQueueNode> chain;  // freed after the lock is released
    {
        const std::lock_guard lock(queueLock_);
        chain = std::move(firstNode_);
        lastNode_ = nullptr;
        count_ = 0;
    }
}
