#pragma once

#include <atomic>

namespace velmora::mail {

// The user's "stop" for a transfer that runs on another thread: once cancelled, every wait of
// the transfer wakes at once instead of at its time-out.
class Cancellation {
public:
    Cancellation();
    ~Cancellation();
    Cancellation(const Cancellation&) = delete;
    Cancellation& operator=(const Cancellation&) = delete;

    // From any thread.
    void cancel();
    bool cancelled() const { return cancelled_.load(); }

    // Becomes readable once cancelled, to be polled beside a socket.
    int descriptor() const { return descriptor_; }

private:
    std::atomic<bool> cancelled_{false};
    int descriptor_ = -1;
};

} // namespace velmora::mail
