// A queue from one thread to one other that neither side ever waits on: the frames put what
// they sound in, the audio side takes it out. A fixed ring of slots and two counters; each side
// writes only its own counter, and the release and acquire on them hand over the slots.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>

namespace sonicle2 {

template <typename T, std::size_t Capacity>
class SingleProducerQueue {
  public:
    // The producer's side. False, and nothing added, when every slot is taken.
    bool push(const T& item) {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail - head_.load(std::memory_order_acquire) == Capacity)
            return false;
        slots_[tail % Capacity] = item;
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }

    // The consumer's side: the oldest item, or null when there is none; pop() lets it go.
    const T* front() const {
        const std::size_t head = head_.load(std::memory_order_relaxed);
        if (head == tail_.load(std::memory_order_acquire))
            return nullptr;
        return &slots_[head % Capacity];
    }
    void pop() {
        head_.store(head_.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    }

  private:
    std::array<T, Capacity> slots_{};
    std::atomic<std::size_t> head_{0};  // written by the consumer only
    std::atomic<std::size_t> tail_{0};  // written by the producer only
};

}  // namespace sonicle2
