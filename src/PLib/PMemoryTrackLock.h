#pragma once
// The tracker's lock: held for a few table operations at a time, so a
// waiter spins briefly and then yields rather than sleeping. While the
// process has a single thread no other thread can contend, so the lock is
// taken without an atomic read-modify-write (as glibc does for its own
// mutexes); a new thread can only start once the lock is released again.
#include <atomic>
#include <sys/single_threaded.h>
#include <thread>

namespace velkora {

class TrackLock {
public:
    void lock() {
        if (__libc_single_threaded) {
            held_.store(true, std::memory_order_relaxed);
            return;
        }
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
