#pragma once
// The tracker's lock: held for a few table operations at a time, so a
// waiter spins briefly and then yields rather than sleeping.
#include <atomic>
#include <thread>

namespace velkora {

class TrackLock {
public:
    void lock() {
        while (held_.exchange(true, std::memory_order_acquire))
            for (int spins = 0; held_.load(std::memory_order_relaxed); ++spins)
                if (spins >= kSpins) std::this_thread::yield();
    }

    void unlock() { held_.store(false, std::memory_order_release); }

private:
    static constexpr int kSpins = 100;

    std::atomic<bool> held_{false};
};

} // namespace velkora
