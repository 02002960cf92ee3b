/*
 * Implements the locked FIFO of engine events as a linked list of nodes carved from 64-node
 * blocks. enqueue takes the head of the spare chain, allocating a block outside the lock when the
 * chain is empty. dequeue unlinks the head node, moves its event out and appends the node to the
 * spare tail. Since every node lives in blocks_, freeing the blocks drops spare and queued nodes
 * together; clear does this, and so does dequeue once the queue is empty with more than 16 blocks.
 */
#include "bridge/NKBThreadsafeQueue.h"

#include <utility>

namespace {

constexpr size_t nodesPerBlock = 64;
// Blocks kept when the queue runs empty (1,024 nodes): bursts of requests reuse them.
constexpr size_t keptBlocks = 16;

}  // namespace

NKBThreadsafeQueue::Block NKBThreadsafeQueue::newBlock() {
    auto block = std::make_unique<NKBQueueNode[]>(nodesPerBlock);
    // Links the nodes in array order; the last node's link is set when the block joins the spares.
    for (size_t i = 0; i + 1 < nodesPerBlock; ++i) {
        block[i].setNext(&block[i + 1]);
    }
    return block;
}

NKBThreadsafeQueue::~NKBThreadsafeQueue() {
    clear();
    release(nullptr, std::move(blocks_));
}

void NKBThreadsafeQueue::addSpares(Block block) {
    // The new block goes in front of any spares, so lastSpareNode_ moves only when the spare chain
    // was empty.
    block[nodesPerBlock - 1].setNext(spareNodes_);
    if (spareNodes_ == nullptr) {
        lastSpareNode_ = &block[nodesPerBlock - 1];
    }
    spareNodes_ = &block[0];
    blocks_.push_back(std::move(block));
}

void NKBThreadsafeQueue::release(NKBQueueNode* first, Blocks blocks) {
    for (NKBQueueNode* node = first; node != nullptr; node = node->next()) {
        node->takeValue();
    }
    blocks.clear();
}

void NKBThreadsafeQueue::enqueue(std::shared_ptr<NKBIUnityEvent> event) {
    if (!event) {
        return;
    }
    std::unique_lock lock(queueLock_);
    while (spareNodes_ == nullptr) {
        // Never allocate under the lock: let it go for the allocation, then look again, since
        // another thread may have added spares meanwhile.
        lock.unlock();
        Block block = newBlock();
        lock.lock();
        // The block is linked in even if another thread added spares meanwhile, so no allocation
        // is wasted and the loop ends after one pass.
        addSpares(std::move(block));
    }
    NKBQueueNode* const node = spareNodes_;
    spareNodes_ = node->next();
    node->setValue(std::move(event));
    node->setNext(nullptr);
    node->setPrevious(lastNode_);
    if (lastNode_ != nullptr) {
        lastNode_->setNext(node);
        ++count_;
    } else {
        firstNode_ = node;
        count_ = 1;
    }
    lastNode_ = node;
}

std::shared_ptr<NKBIUnityEvent> NKBThreadsafeQueue::dequeue() {
    // Declared before the lock guard, so it is destroyed after the guard unlocks, and the blocks
    // are freed outside the lock.
    Blocks freed;  // freed after the lock is released
    const std::lock_guard lock(queueLock_);
    NKBQueueNode* const head = firstNode_;
    if (head == nullptr) {
        return nullptr;
    }
    firstNode_ = head->next();
    if (firstNode_ != nullptr) {
        firstNode_->setPrevious(nullptr);
        --count_;
    } else {
        lastNode_ = nullptr;
        count_ = 0;
    }
    auto event = head->takeValue();
    head->setNext(nullptr);
    if (spareNodes_ == nullptr) {
        spareNodes_ = head;
    } else {
        // Appending at the tail makes this node the last spare reused.
        lastSpareNode_->setNext(head);
    }
    lastSpareNode_ = head;
    // With more than 16 blocks, that is 1,088 nodes or more, everything is dropped once the queue
    // is empty.
    if (count_ == 0 && blocks_.size() > keptBlocks) {
        // Every node is a spare now.
        freed = std::move(blocks_);
        // A moved-from vector is only valid, not necessarily empty; clearing it guarantees blocks_
        // holds nothing.
        blocks_.clear();
        spareNodes_ = lastSpareNode_ = nullptr;
    }
    return event;
}

bool NKBThreadsafeQueue::contains(const std::shared_ptr<NKBIUnityEvent>& event) const {
    const std::lock_guard lock(queueLock_);
    for (const NKBQueueNode* node = firstNode_; node != nullptr; node = node->next()) {
        // This compares pointers, so it tests identity rather than equality.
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
    NKBQueueNode* chain = nullptr;
    Blocks blocks;
    {
        const std::lock_guard lock(queueLock_);
        chain = firstNode_;
        blocks = std::move(blocks_);
        blocks_.clear();
        firstNode_ = lastNode_ = spareNodes_ = lastSpareNode_ = nullptr;
        count_ = 0;
    }
    // The events and blocks are dropped here, after the lock is released, so their destructors
    // never run under it.
    release(chain, std::move(blocks));
}
