#include <gtest/gtest.h>
#include <pthread.h>

#include <cstdint>
#include <functional>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

#include "bridge/NKBKeyboardHideEvent.h"
#include "bridge/NKBKeyboardShowEvent.h"
#include "bridge/NKBTextEditUpdateEvent.h"
#include "bridge/NKBThreadsafeQueue.h"

namespace {

using EventPtr = std::shared_ptr<NKBIUnityEvent>;

EventPtr textEvent(int32_t start = 0, int32_t end = 0) {
    return std::make_shared<NKBTextEditUpdateEvent>(u"text", start, end);
}

EventPtr hideEvent() {
    return std::make_shared<NKBKeyboardHideEvent>();
}

TEST(ThreadsafeQueue, EventsComeOutInTheOrderTheyWentInWhateverTheirType) {
    NKBThreadsafeQueue queue;
    const EventPtr show = std::make_shared<NKBKeyboardShowEvent>(u"a", 0, 1, nullptr);
    const EventPtr hide = hideEvent();
    const EventPtr text = textEvent();
    queue.enqueue(show);
    queue.enqueue(hide);
    queue.enqueue(text);
    EXPECT_EQ(queue.getCount(), 3u);

    EXPECT_EQ(queue.dequeue(), show);
    EXPECT_EQ(queue.dequeue(), hide);
    EXPECT_EQ(queue.getCount(), 1u);
    EXPECT_EQ(queue.dequeue(), text);
    EXPECT_EQ(queue.getCount(), 0u);

    // Taking out the last event must reset the tail as well as the head: the next event is then
    // both, and not linked behind a freed node.
    const EventPtr next = textEvent(1, 2);
    queue.enqueue(next);
    EXPECT_EQ(queue.getCount(), 1u);
    EXPECT_EQ(queue.dequeue(), next);
    EXPECT_EQ(queue.dequeue(), nullptr);
}

TEST(ThreadsafeQueue, DequeueFromAnEmptyQueueYieldsNullAndChangesNothing) {
    NKBThreadsafeQueue queue;
    EXPECT_EQ(queue.dequeue(), nullptr);
    EXPECT_EQ(queue.getCount(), 0u);

    queue.enqueue(nullptr);
    EXPECT_EQ(queue.getCount(), 0u) << "a null event would be mistaken for an empty queue";

    queue.enqueue(hideEvent());
    EXPECT_NE(queue.dequeue(), nullptr);
    EXPECT_EQ(queue.dequeue(), nullptr);
    EXPECT_EQ(queue.getCount(), 0u);
}

TEST(ThreadsafeQueue, ContainsFindsOnlyTheVeryObject) {
    NKBThreadsafeQueue queue;
    const EventPtr first = textEvent(3, 4);
    const EventPtr second = textEvent(5, 6);
    const EventPtr lookalike = textEvent(3, 4);
    EXPECT_FALSE(queue.contains(first));

    queue.enqueue(first);
    queue.enqueue(second);
    EXPECT_TRUE(queue.contains(first));
    EXPECT_TRUE(queue.contains(second));
    EXPECT_FALSE(queue.contains(lookalike));
    EXPECT_FALSE(queue.contains(nullptr));

    queue.dequeue();
    EXPECT_FALSE(queue.contains(first));
    EXPECT_TRUE(queue.contains(second));
}

TEST(ThreadsafeQueue, AnEventQueuedTwiceComesOutTwice) {
    NKBThreadsafeQueue queue;
    const EventPtr event = hideEvent();
    queue.enqueue(event);
    queue.enqueue(event);
    EXPECT_EQ(queue.getCount(), 2u);

    EXPECT_EQ(queue.dequeue(), event);
    EXPECT_TRUE(queue.contains(event));
    EXPECT_EQ(queue.dequeue(), event);
    EXPECT_FALSE(queue.contains(event));
    EXPECT_EQ(queue.dequeue(), nullptr);
}

TEST(ThreadsafeQueue, ClearEmptiesTheQueueAndReleasesItsEvents) {
    NKBThreadsafeQueue queue;
    queue.clear();
    EXPECT_EQ(queue.getCount(), 0u);

    std::vector<std::weak_ptr<NKBIUnityEvent>> released;
    for (int32_t i = 0; i < 3; ++i) {
        const EventPtr event = textEvent(i, i);
        released.push_back(event);
        queue.enqueue(event);
    }
    queue.clear();
    EXPECT_EQ(queue.getCount(), 0u);
    EXPECT_EQ(queue.dequeue(), nullptr);
    for (const auto& event : released) {
        EXPECT_TRUE(event.expired()) << "the queue still holds a cleared event";
    }

    // A cleared queue works as a new one: nothing of the old chain is linked to.
    const EventPtr after = hideEvent();
    queue.enqueue(after);
    queue.enqueue(after);
    EXPECT_EQ(queue.getCount(), 2u);
    EXPECT_EQ(queue.dequeue(), after);
    EXPECT_EQ(queue.dequeue(), after);
    EXPECT_EQ(queue.dequeue(), nullptr);
}

TEST(ThreadsafeQueue, DestroyingAQueueReleasesItsEvents) {
    const EventPtr event = hideEvent();
    {
        NKBThreadsafeQueue queue;
        queue.enqueue(event);
        queue.enqueue(event);
        EXPECT_EQ(event.use_count(), 3);
    }
    EXPECT_EQ(event.use_count(), 1);
}

// Nodes are reused after a dequeue: an emptied node that still held its event would keep it alive.
TEST(ThreadsafeQueue, HoldsNoDequeuedEvent) {
    NKBThreadsafeQueue queue;
    const EventPtr event = hideEvent();
    for (int32_t round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        queue.enqueue(event);
        queue.enqueue(event);
        EXPECT_EQ(event.use_count(), 3);
        EXPECT_EQ(queue.dequeue(), event);
        EXPECT_EQ(queue.dequeue(), event);
        EXPECT_EQ(event.use_count(), 1);
    }
}

// A queue that ran long and then empty lets its nodes go and goes on working with new ones.
TEST(ThreadsafeQueue, WorksOnAfterRunningLongAndEmpty) {
    NKBThreadsafeQueue queue;
    const EventPtr event = hideEvent();
    for (int32_t round = 0; round < 2; ++round) {
        for (int32_t i = 0; i < 3000; ++i) {
            queue.enqueue(event);
        }
        for (int32_t i = 0; i < 3000; ++i) {
            ASSERT_EQ(queue.dequeue(), event);
        }
        EXPECT_EQ(queue.dequeue(), nullptr);
        EXPECT_EQ(event.use_count(), 1);
    }
    const EventPtr first = textEvent(1, 1);
    const EventPtr second = textEvent(2, 2);
    queue.enqueue(first);
    queue.enqueue(second);
    EXPECT_EQ(queue.getCount(), 2u);
    EXPECT_EQ(queue.dequeue(), first);
    EXPECT_EQ(queue.dequeue(), second);
}

// Runs the work on a thread whose stack is far too small for anything that recurses once per
// queued event.
void runOnSmallStack(std::function<void()> work) {
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, 256 * 1024), 0);
    pthread_t thread;
    const int created = pthread_create(
        &thread, &attributes,
        [](void* argument) -> void* {
            (*static_cast<std::function<void()>*>(argument))();
            return nullptr;
        },
        &work);
    pthread_attr_destroy(&attributes);
    ASSERT_EQ(created, 0);
    pthread_join(thread, nullptr);
}

// Nodes that freed their successors recursively would need a stack frame or more per node,
// megabytes for a quarter of a million: on a 256 KiB stack clearing or destroying such a queue
// would crash.
// Passing here means both take constant stack space, whatever the queue's length.
TEST(ThreadsafeQueue, ALongQueueIsClearedAndDestroyedInConstantStackSpace) {
    constexpr uint64_t length = 250'000;
    const EventPtr event = hideEvent();
    uint64_t countAfterClear = 1;
    runOnSmallStack([&] {
        NKBThreadsafeQueue queue;
        for (uint64_t i = 0; i < length; ++i) {
            queue.enqueue(event);
        }
        queue.clear();
        countAfterClear = queue.getCount();
        for (uint64_t i = 0; i < length; ++i) {
            queue.enqueue(event);
        }
    });
    EXPECT_EQ(countAfterClear, 0u);
    EXPECT_EQ(event.use_count(), 1);
}

// Several engine threads enqueue while the main thread drains the queue the way the controller's
// tick does (count, then dequeue). Every event must come out exactly once, and the events of each
// producer in that producer's order.
TEST(ThreadsafeQueue, ConcurrentProducersAndOneConsumerLoseAndReorderNothing) {
    constexpr int32_t producers = 4;
    constexpr int32_t eventsPerProducer = 20'000;
    NKBThreadsafeQueue queue;
    std::latch start(producers + 1);

    std::vector<std::jthread> threads;
    for (int32_t producer = 0; producer < producers; ++producer) {
        threads.emplace_back([&queue, &start, producer] {
            start.arrive_and_wait();
            for (int32_t sequence = 0; sequence < eventsPerProducer; ++sequence) {
                queue.enqueue(textEvent(producer, sequence));
            }
        });
    }

    std::vector<int32_t> nextExpected(producers, 0);
    int32_t received = 0;
    start.arrive_and_wait();
    while (received < producers * eventsPerProducer) {
        if (queue.getCount() == 0) {
            std::this_thread::yield();
            continue;
        }
        const auto event = std::dynamic_pointer_cast<NKBTextEditUpdateEvent>(queue.dequeue());
        ASSERT_NE(event, nullptr) << "the count promised an event";
        const int32_t producer = event->selectionStartPosition();
        ASSERT_GE(producer, 0);
        ASSERT_LT(producer, producers);
        ASSERT_EQ(event->selectionEndPosition(), nextExpected[static_cast<size_t>(producer)])
            << "producer " << producer;
        ++nextExpected[static_cast<size_t>(producer)];
        ++received;
    }
    threads.clear();
    EXPECT_EQ(queue.getCount(), 0u);
    EXPECT_EQ(queue.dequeue(), nullptr);
}

}  // namespace
