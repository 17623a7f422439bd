/*
 * Opens a loopback socket on a port chosen by the kernel and holds it until hangUp or the
 * destructor closes it.
 */
#include "tests/support/SilentListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

SilentListener::SilentListener()
{
    socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(socket_, reinterpret_cast<sockaddr*>(&address), length);
    ::listen(socket_, 4);
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
}

void SilentListener::hangUp()
{
    if (socket_ >= 0)
        ::close(socket_);
    // Makes the destructor's call do nothing after an explicit hangUp.
    socket_ = -1;
}

SilentListener::~SilentListener()
{
    hangUp();
}
