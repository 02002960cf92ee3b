// The engine's event queue against a plain std::mutex + std::deque<std::unique_ptr> queue: four
// producer threads each enqueue a run of events while one consumer takes them all out. Both
// queues run the same exchange in alternation inside one benchmark; the counters give the
// nanoseconds per event (wall time) of each and the ratio baseline / queue, which is 1 or more
// when the event queue is at least as fast. Run with --benchmark_repetitions=9 for medians.
#include <benchmark/benchmark.h>

#include <chrono>
#include <deque>
#include <latch>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "bridge/NKBKeyboardHideEvent.h"
#include "bridge/NKBThreadsafeQueue.h"

namespace {

constexpr int32_t producers = 4;
constexpr int32_t eventsPerProducer = 20'000;

// The baseline: one lock around a deque of owned events.
class BaselineQueue {
  public:
    void enqueue(std::unique_ptr<NKBIUnityEvent> event) {
        const std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
    }
    std::unique_ptr<NKBIUnityEvent> dequeue() {
        const std::lock_guard lock(mutex_);
        if (events_.empty()) {
            return nullptr;
        }
        auto event = std::move(events_.front());
        events_.pop_front();
        return event;
    }

  private:
    std::mutex mutex_;
    std::deque<std::unique_ptr<NKBIUnityEvent>> events_;
};

// Seconds of wall time for all producers' events to pass through the queue.
template <class Queue, class Make>
double exchange(Queue& queue, Make make) {
    std::latch start(producers + 1);
    std::vector<std::jthread> threads;
    for (int32_t producer = 0; producer < producers; ++producer) {
        threads.emplace_back([&] {
            start.arrive_and_wait();
            for (int32_t i = 0; i < eventsPerProducer; ++i) {
                queue.enqueue(make());
            }
        });
    }
    start.arrive_and_wait();
    const auto begin = std::chrono::steady_clock::now();
    int32_t received = 0;
    while (received < producers * eventsPerProducer) {
        if (auto event = queue.dequeue()) {
            benchmark::DoNotOptimize(event.get());
            ++received;
        } else {
            std::this_thread::yield();
        }
    }
    const auto end = std::chrono::steady_clock::now();
    threads.clear();
    return std::chrono::duration<double>(end - begin).count();
}

void BM_EventQueueAgainstBaseline(benchmark::State& state) {
    double queueSeconds = 0;
    double baselineSeconds = 0;
    bool queueFirst = true;
    for (auto _ : state) {
        // Each goes first every other time: the first one meets a heap that the other has not
        // warmed.
        const auto runQueue = [&] {
            NKBThreadsafeQueue queue;
            queueSeconds +=
                exchange(queue, [] { return std::make_shared<NKBKeyboardHideEvent>(); });
        };
        const auto runBaseline = [&] {
            BaselineQueue baseline;
            baselineSeconds +=
                exchange(baseline, [] { return std::make_unique<NKBKeyboardHideEvent>(); });
        };
        if (queueFirst) {
            runQueue();
            runBaseline();
        } else {
            runBaseline();
            runQueue();
        }
        queueFirst = !queueFirst;
    }
    const double events = static_cast<double>(state.iterations()) * producers * eventsPerProducer;
    state.counters["queue_ns"] = queueSeconds * 1e9 / events;
    state.counters["baseline_ns"] = baselineSeconds * 1e9 / events;
    state.counters["ratio"] = baselineSeconds / queueSeconds;
}

BENCHMARK(BM_EventQueueAgainstBaseline)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
