#pragma once

// A socket on 127.0.0.1 that listens and never accepts: connections complete in the kernel but
// no greeting ever comes, as from a server that hangs.
class SilentListener {
public:
    SilentListener();
    ~SilentListener();
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    int port() const { return port_; }
    // Stops listening: the connections waiting to be accepted are reset, so a client waiting
    // for the greeting fails at once instead of at its time-out.
    void hangUp();

private:
    int socket_ = -1;
    int port_ = 0;
};
