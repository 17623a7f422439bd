/*
 * Brings up a private X server with a window manager, starts programs on it and drives their
 * windows from outside through Xlib. A Child owns one spawned process; XSession holds two of them,
 * the server and the window manager, together with the display connection that its queries and
 * input calls share. Those calls use the connection without testing it, so ready() has to be true
 * first. A run passes environment() to a new Child, gives that Child to waitForWindow to get a
 * window id, and uses the id for clicks and pictures, with settled to wait until drawing has
 * finished.
 */
#pragma once

// A real X server of the benchmark's own (Xvfb, with openbox to map and focus windows), and
// what a user does and sees on it: programs started on it, their windows found once mapped,
// clicks and keys typed through the XTest extension, and the window's pixels read back.
// The display is VELMORA_BENCH_DISPLAY when set (":71"), else the first free one.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace velmora::bench {

// A program started in a process group of its own, so that the engine's processes end with it.
class Child {
public:
    Child() = default;
    Child(const std::string& program, const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnvironment,
          int stdoutFd = -1)
    {
        // The extra entries go in first, then each inherited entry whose name none of them sets.
        // Names are compared up to and including the '=', so an extra "DISPLAY=:71" displaces an
        // inherited "DISPLAY=:0" but leaves "DISPLAYS=2" alone. Every extra entry therefore needs
        // the form NAME=value.
        std::vector<std::string> env(extraEnvironment);
        for (char** e = environ; *e; ++e) {
            const std::string entry(*e);
            bool replaced = false;
            for (const std::string& extra : extraEnvironment)
                replaced = replaced || entry.compare(0, extra.find('=') + 1, extra, 0, extra.find('=') + 1) == 0;
            if (!replaced)
                env.push_back(entry);
        }
        // These pointers lead into the strings of env, which must not change or grow until the
        // spawn is done; the same holds for argv and args below.
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        // The program is its own first argument, by convention. It has to be a path, since
        // posix_spawn does not search PATH.
        std::vector<std::string> args{program};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // These actions run in the new process, so the caller's own descriptors stay as they are
        // and stdoutFd remains the caller's to close.
        if (stdoutFd >= 0)
            posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
        else
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        // Group 0 makes the new process the leader of a group numbered like its pid, which is what
        // lets stop() address the whole group as -m_pid.
        posix_spawnattr_setpgroup(&attributes, 0);
        // After a failed start the pid is set to 0, so stop() and the destructor have nothing to
        // kill.
        if (posix_spawn(&m_pid, program.c_str(), &actions, &attributes, argv.data(), envp.data()) != 0)
            m_pid = 0;
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { stop(); }

    pid_t pid() const { return m_pid; }

    // Kills the whole group, then reaps the leader so that it does not linger as a zombie.
    // Clearing the pid makes a second call, such as the destructor's after an explicit stop, do
    // nothing. The check at the top matters too: kill with 0 would signal the caller's own group.
    void stop()
    {
        if (m_pid <= 0)
            return;
        kill(-m_pid, SIGKILL);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = 0;
    }

private:
    pid_t m_pid = 0;
};

// A rectangle in a window's own coordinates; a width of 0, the default, asks XSession::picture for
// the whole window.
struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// One window's pixels as 0xRRGGBB.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned> pixels;
    // Rows lie one after another, so in a picture 100 wide at(5, 2) reads element 205. The bounds
    // are not checked.
    unsigned at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

class XSession {
public:
    // Wide enough for two composer windows side by side.
    static constexpr const char* kScreen = "1920x1080x24";

    // Server, connection and window manager start in that order, since each needs the one before.
    // A failure on the way returns early with m_display still null, which ready() reports.
    XSession()
    {
        const char* chosen = std::getenv("VELMORA_BENCH_DISPLAY");
        int fds[2] = {-1, -1};
        if (chosen && *chosen) {
            m_name = chosen;
            m_server = std::make_unique<Child>("/usr/bin/Xvfb", std::vector<std::string>{m_name, "-screen", "0", kScreen, "-nolisten", "tcp"},
                                               std::vector<std::string>{});
        } else {
            if (pipe(fds) != 0)
                return;
            // With -displayfd the server picks a free display itself and writes its number to the
            // pipe, whose write end it inherits.
            m_server = std::make_unique<Child>("/usr/bin/Xvfb", std::vector<std::string>{"-displayfd", std::to_string(fds[1]), "-screen", "0", kScreen, "-nolisten", "tcp"},
                                               std::vector<std::string>{});
            // Our copy of the write end has to go before the read: otherwise a server that died
            // without answering would leave the read waiting forever instead of meeting the end of
            // the pipe.
            close(fds[1]);
            char number[32] = {};
            const ssize_t n = read(fds[0], number, sizeof number - 1);
            close(fds[0]);
            if (n <= 0)
                return;
            // The number arrives with a newline after it: "71\n" becomes ":71".
            m_name = ":" + std::string(number, static_cast<size_t>(n)).substr(0, std::string(number).find('\n'));
        }
        // Windows come and go while they are looked at (a menu closing): asking about one that
        // just went is no fault of the benchmark.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        // A server started under a chosen name may not be listening yet, so the connection is
        // tried for about five seconds (500 times, 10 ms apart).
        for (int tries = 0; tries < 500 && !m_display; ++tries) {
            m_display = XOpenDisplay(m_name.c_str());
            if (!m_display)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!m_display)
            return;
        m_root = DefaultRootWindow(m_display);
        m_windowManager = std::make_unique<Child>("/usr/bin/openbox", std::vector<std::string>{}, std::vector<std::string>{"DISPLAY=" + m_name});
        // The window manager sets this property on the root window once it is running. Programs
        // started earlier could map their windows unmanaged, and viewableWindowOf relies on the
        // list of clients that it keeps. The wait ends after about five seconds in either case.
        const Atom check = XInternAtom(m_display, "_NET_SUPPORTING_WM_CHECK", False);
        for (int tries = 0; tries < 500 && !hasProperty(m_root, check); ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;
    // The server goes last: closing the connection still talks to it, and Xlib by default ends the
    // whole process when a connection breaks.
    ~XSession()
    {
        m_windowManager.reset();
        if (m_display)
            XCloseDisplay(m_display);
        m_server.reset();
    }

    bool ready() const { return m_display != nullptr; }
    // The environment entries that put a Qt program on this server.
    std::vector<std::string> environment() const { return {"DISPLAY=" + m_name, "QT_QPA_PLATFORM=xcb"}; }

    // The mapped top-level window of the process pid, or 0.
    Window viewableWindowOf(pid_t pid)
    {
        const Atom clients = XInternAtom(m_display, "_NET_CLIENT_LIST", False);
        const Atom pidAtom = XInternAtom(m_display, "_NET_WM_PID", False);
        for (Window window : windowsIn(m_root, clients)) {
            // A window without the property gives -1, which matches no process.
            if (cardinalOf(window, pidAtom) != static_cast<long>(pid))
                continue;
            // The list can also hold minimised windows, which are not viewable, and windows that
            // have just gone, for which the call returns 0.
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(m_display, window, &attributes) && attributes.map_state == IsViewable)
                return window;
        }
        return 0;
    }

    // The pop-up windows on the screen (menus and their shadows), bottom first.
    std::vector<Window> popups()
    {
        std::vector<Window> result;
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_display, m_root, &root, &parent, &children, &count))
            return result;
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes{};
            // Override-redirect windows are those that bypass the window manager, as menus do.
            // Windows only one pixel wide or high are left out.
            if (XGetWindowAttributes(m_display, children[i], &attributes) && attributes.override_redirect &&
                attributes.map_state == IsViewable && attributes.width > 1 && attributes.height > 1)
                result.push_back(children[i]);
        }
        if (children)
            XFree(children);
        return result;
    }

    void move(Window window, int x, int y)
    {
        // XSync waits for the server to handle the request, not for the window manager, which may
        // carry out the move a little later.
        XMoveWindow(m_display, window, x, y);
        XSync(m_display, False);
    }

    // Reads the box, or the whole window when its width is 0. The picture comes back empty, with
    // width 0, when the window is gone or the box reaches outside it.
    Picture picture(Window window, Box box = {})
    {
        Picture result;
        if (box.width == 0) {
            XWindowAttributes attributes{};
            if (!XGetWindowAttributes(m_display, window, &attributes))
                return result;
            box = {0, 0, attributes.width, attributes.height};
        }
        XImage* image = XGetImage(m_display, window, box.x, box.y, static_cast<unsigned>(box.width),
                                  static_cast<unsigned>(box.height), AllPlanes, ZPixmap);
        if (!image)
            return result;
        result.width = box.width;
        result.height = box.height;
        result.pixels.resize(static_cast<size_t>(box.width) * box.height);
        for (int y = 0; y < box.height; ++y) {
            for (int x = 0; x < box.width; ++x)
                result.pixels[static_cast<size_t>(y) * box.width + x] = static_cast<unsigned>(XGetPixel(image, x, y)) & 0xffffff;
        }
        XDestroyImage(image);
        return result;
    }

    // A left click at (x, y) of the window, as the pointer does it.
    void click(Window window, int x, int y)
    {
        int rootX = 0;
        int rootY = 0;
        Window child = 0;
        // XTest takes screen coordinates, so the point is translated first. The click lands on
        // whatever is topmost there, even if that is another window.
        XTranslateCoordinates(m_display, window, m_root, x, y, &rootX, &rootY, &child);
        XTestFakeMotionEvent(m_display, -1, rootX, rootY, CurrentTime);
        XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
        XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
        // Flushing sends the events without waiting for their effect; the caller has to watch for
        // that itself.
        XFlush(m_display);
    }

    // One key pressed and let go, to the window that has the keyboard.
    void type(const char* keyName)
    {
        // The name is an X keysym name such as "Return". No modifier is held, so "A" presses the
        // same key as "a".
        const KeyCode code = XKeysymToKeycode(m_display, XStringToKeysym(keyName));
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, False, CurrentTime);
        XFlush(m_display);
    }

private:
    bool hasProperty(Window window, Atom property)
    {
        return !windowsIn(window, property).empty();
    }

    // Reads up to 4096 items of any 32-bit property, window ids or plain numbers alike; empty when
    // the property is missing or has another format.
    std::vector<Window> windowsIn(Window window, Atom property)
    {
        std::vector<Window> result;
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(m_display, window, property, 0, 4096, False, AnyPropertyType, &type, &format, &count, &after, &data) == Success && data) {
            if (format == 32) {
                // Xlib hands out 32-bit items as an array of unsigned long, even where a long has
                // 64 bits, so a cast to a 32-bit type would misread them.
                const auto* values = reinterpret_cast<const unsigned long*>(data);
                result.assign(values, values + count);
            }
            XFree(data);
        }
        return result;
    }

    long cardinalOf(Window window, Atom property)
    {
        const std::vector<Window> values = windowsIn(window, property);
        return values.empty() ? -1 : static_cast<long>(values.front());
    }

    std::string m_name;
    std::unique_ptr<Child> m_server;
    std::unique_ptr<Child> m_windowManager;
    Display* m_display = nullptr;
    Window m_root = 0;
};

using SteadyClock = std::chrono::steady_clock;

inline double millisecondsSince(SteadyClock::time_point start)
{
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

// Polls about every millisecond, which limits how finely a start-up time can be measured. The
// timeout counts from start, not from this call; 0 means that it ran out.
inline Window waitForWindow(XSession& x, const Child& child, SteadyClock::time_point start, double timeoutMs)
{
    while (millisecondsSince(start) < timeoutMs) {
        if (const Window window = x.viewableWindowOf(child.pid()))
            return window;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 0;
}

// Waits until the window's picture holds still (a blinking caret aside) for half a second.
inline Picture settled(XSession& x, Window window)
{
    Picture last = x.picture(window);
    int still = 0;
    for (int i = 0; i < 100 && still < 4; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        Picture now = x.picture(window);
        size_t differing = 0;
        for (size_t p = 0; p < now.pixels.size() && p < last.pixels.size(); ++p)
            differing += now.pixels[p] != last.pixels[p];
        // Four quiet comparisons in a row, 150 ms apart, end the wait. Up to 63 changed pixels
        // still count as quiet; 64, or a change of size, start the count again. After 100
        // comparisons, about 15 seconds, the latest picture is returned even if it is still
        // changing.
        still = now.width == last.width && now.height == last.height && differing < 64 ? still + 1 : 0;
        last = std::move(now);
    }
    return last;
}

} // namespace velmora::bench
