/*
 * Binds a datagram socket at the system log's path, has an interception error reported, and checks
 * the entry that arrives there. The listener has to be bound before the report, or there is no
 * socket to receive the entry. The catcher answers the message box that the same report raises.
 */
#include "tests/toolbar_skin/MessageBoxCatcher.h"
#include "toolbar_skin/ToolbarInterception.h"

#include <QFileInfo>
#include <gtest/gtest.h>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace velmora;

namespace {

// Listens where the system logger would, for as long as it lives.
class LogListener {
public:
    static constexpr const char* kPath = "/dev/log";

    LogListener()
    {
        if (QFileInfo::exists(kPath))
            return; // a real logger is running
        fd_ = socket(AF_UNIX, SOCK_DGRAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, kPath, sizeof address.sun_path - 1);
        if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    // Only the instance that bound the path removes it; a socket file left behind would make the
    // next run skip.
    ~LogListener()
    {
        if (fd_ >= 0) {
            close(fd_);
            unlink(kPath);
        }
    }
    bool listening() const { return fd_ >= 0; }
    std::string next()
    {
        pollfd wait{fd_, POLLIN, 0};
        // Gives up after two seconds with an empty string, so a missing entry fails the test
        // instead of hanging it.
        if (poll(&wait, 1, 2000) != 1)
            return {};
        char buffer[1024];
        const ssize_t size = recv(fd_, buffer, sizeof buffer, 0);
        return size > 0 ? std::string(buffer, static_cast<size_t>(size)) : std::string();
    }

private:
    int fd_ = -1;
};

TEST(EventLog, AnInterceptionErrorIsAnErrorEntryOfTheSystemLog)
{
    LogListener log;
    if (!log.listening())
        GTEST_SKIP() << "the system log socket is taken or cannot be made here";
    {
        MessageBoxCatcher catcher;
        ToolbarInterception::reportError("ssc_Subclass", "Invalid window handle");
        ASSERT_EQ(catcher.boxes().size(), 1u);
    }
    const std::string entry = log.next();
    // The priority is facility * 8 + severity: 1 * 8 + 3 = 11.
    EXPECT_EQ(entry.rfind("<11>", 0), 0u) << entry; // user facility, error level
    EXPECT_NE(entry.find("velmora["), std::string::npos) << entry;
    const std::string text = "cSubclassToolBar.ssc_Subclass: Invalid window handle";
    // A shorter entry would make the unsigned subtraction below wrap and substr throw.
    ASSERT_GE(entry.size(), text.size());
    EXPECT_EQ(entry.substr(entry.size() - text.size()), text);
}

} // namespace
