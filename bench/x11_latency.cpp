// Times the saver on an X display as a user meets it, every instant on one
// monotonic clock: the input is sent by this tool through XTEST, the
// window's changes are the X server's events as this tool reads them, the
// end of the process is its pidfd becoming readable.
//
//   velkaris-latency end EVENT [--settle MS] [--password TEXT] [--log FILE] -- COMMAND...
//       Starts COMMAND, waits for its full-screen window, lets it run
//       --settle ms (2000), then sends EVENT:
//         key     the key "a"
//         click   the left button
//         move    the pointer 4 pixels to the right (it starts a quarter
//                 of the way across the screen, where the saver first sees it)
//         return  a Shift to wake the saver, --password typed into the
//                 prompt, then Return (the event timed)
//       Prints, in milliseconds after the event: "unmapped" (the saver's
//       window), "off-screen" (its top-level: itself, or the window
//       manager's frame around it), "exited" (the process), "gone" (the
//       later of off-screen and exited).
//   velkaris-latency start [--log FILE] -- COMMAND...
//       Starts COMMAND (a saver that keeps the desktop picture: no opening
//       transition, introType -3) and prints, in milliseconds after the
//       exec: "mapped" (its full-screen window viewable), "drawn" (the
//       first drawing into it), "picture" (the first drawing after which
//       the screen shows the desktop picture as it was before the start),
//       and "black yes|no": whether the screen showed black where the
//       picture was at any look between the map and the picture (16 small
//       squares spread over the screen, read at the map and at each
//       drawing). Drawings are timed by the X server's clock, and a look
//       counts the drawings the server told before it took the look, so a
//       server busy with the program's requests does not add its wait.
//   velkaris-latency password-line TEXT
//       Prints the control.ini line that stores TEXT as the password.
// The display is $DISPLAY.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "password/scramble.h"
#include "tests/e2e/child_process.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// A window that goes while we look at it is no fault of ours.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

struct DisplayCloser {
    void operator()(Display* d) const { XCloseDisplay(d); }
};

// The process's end as a descriptor that becomes readable then.
class ProcessEnd {
public:
    explicit ProcessEnd(pid_t pid) : fd_(static_cast<int>(syscall(SYS_pidfd_open, pid, 0))) {
        if (fd_ < 0) throw std::runtime_error("cannot watch the process (pidfd_open)");
    }
    ~ProcessEnd() { close(fd_); }
    ProcessEnd(const ProcessEnd&) = delete;
    ProcessEnd& operator=(const ProcessEnd&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// Follows the windows created on the display after it starts: which one is
// the full-screen window of the program measured, the window manager's frame
// around it, and when each was mapped, drawn into, unmapped or destroyed.
class WindowWatch {
public:
    WindowWatch() : display_(XOpenDisplay(nullptr)) {
        if (!display_) throw std::runtime_error("cannot open the X display (DISPLAY)");
        XSetErrorHandler(IgnoreErrors);
        Display* d = display_.get();
        root_ = DefaultRootWindow(d);
        width_ = DisplayWidth(d, DefaultScreen(d));
        height_ = DisplayHeight(d, DefaultScreen(d));
        int event = 0, error = 0, major = 0, minor = 0;
        if (!XTestQueryExtension(d, &event, &error, &major, &minor))
            throw std::runtime_error("the X server has no XTEST extension");
        if (!XDamageQueryExtension(d, &damageEvent_, &error))
            throw std::runtime_error("the X server has no DAMAGE extension");
        XSelectInput(d, root_, SubstructureNotifyMask);
        XSync(d, False);
        calibrate();
    }

    Display* display() const { return display_.get(); }
    Window root() const { return root_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Reads every event there is, each stamped with the time it was read.
    void drain() {
        Display* d = display_.get();
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            handle(e, Clock::now());
        }
    }

    // Waits for events or for `other` (a descriptor, -1 for none) at most
    // until `until`; true when `other` became readable.
    bool wait(Clock::time_point until, int other = -1) {
        drain();
        const auto left = until - Clock::now();
        const int ms = std::max<int>(0, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count()));
        pollfd fds[2] = {{ConnectionNumber(display_.get()), POLLIN, 0}, {other, POLLIN, 0}};
        const int n = poll(fds, other >= 0 ? 2 : 1, ms);
        if (n > 0 && (fds[0].revents & POLLIN)) drain();
        return n > 0 && other >= 0 && (fds[1].revents & (POLLIN | POLLHUP));
    }

    // The time of the last drawing the server told before it took the
    // request of this number (one of ours): what a look at the screen with
    // that request saw was drawn by then.
    std::optional<Clock::time_point> drawnBefore(unsigned long serial) const {
        for (auto it = draws_.rbegin(); it != draws_.rend(); ++it)
            if (it->serial < serial) return it->at;
        return std::nullopt;
    }

    // The program's full-screen window, once it is viewable.
    std::optional<Window> client() const { return client_; }
    std::optional<Clock::time_point> viewable() const { return viewable_; }
    size_t drawCount() const { return draws_.size(); }
    // When the drawing of that number (from 1) was told.
    Clock::time_point drawnAt(size_t number) const { return draws_.at(number - 1).at; }
    std::optional<Clock::time_point> clientUnmapped() const { return clientGone_; }
    std::optional<Clock::time_point> topLevelGone() const { return topGone_; }

    // Forgets what happened to the windows so far and takes the client's
    // top-level as it is now: a window manager may put the client back on
    // the root before it takes its frame away.
    void startEnd() {
        draws_.clear();
        clientGone_.reset();
        topGone_.reset();
        if (client_) top_ = topLevel(*client_);
    }

private:
    void handle(const XEvent& e, Clock::time_point at) {
        Display* d = display_.get();
        if (e.type == damageEvent_ + XDamageNotify) {
            const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(e);
            XDamageSubtract(d, damage.damage, None, None);
            if (client_ && damage.drawable == *client_) draws_.push_back({localTime(damage.timestamp), e.xany.serial});
            return;
        }
        switch (e.type) {
        case CreateNotify:
            if (e.xcreatewindow.parent != root_) return;
            // Its own structure events, for its map and its frame, and
            // its drawing; before it is mapped, nothing is lost.
            XSelectInput(d, e.xcreatewindow.window, StructureNotifyMask);
            damages_[e.xcreatewindow.window] = XDamageCreate(d, e.xcreatewindow.window, XDamageReportNonEmpty);
            return;
        case ReparentNotify:
            if (e.xreparent.event != e.xreparent.window) return;
            if (e.xreparent.parent != root_) frames_[e.xreparent.window] = e.xreparent.parent;
            else frames_.erase(e.xreparent.window);
            return;
        case MapNotify: {
            const Window w = e.xmap.window;
            mapped_.insert(w);
            if (!client_ && damages_.count(w) && !isFrame(w) && fullScreen(w)) client_ = w;
            if (client_ && !viewable_ && mapped_.count(*client_) && mapped_.count(topLevel(*client_))) viewable_ = at;
            return;
        }
        case UnmapNotify:
        case DestroyNotify: {
            const Window w = e.type == UnmapNotify ? e.xunmap.window : e.xdestroywindow.window;
            mapped_.erase(w);
            if (!client_) return;
            if (w == *client_ && !clientGone_) clientGone_ = at;
            if (w == top_.value_or(topLevel(*client_)) && !topGone_) topGone_ = at;
            return;
        }
        default:
            return;
        }
    }

    // The server's clock against ours: a drawing is stamped with the time
    // the server tells, not the time this tool got to read of it.
    void calibrate() {
        Display* d = display_.get();
        XSetWindowAttributes attributes{};
        attributes.event_mask = PropertyChangeMask;
        const Window w =
            XCreateWindow(d, root_, 0, 0, 1, 1, 0, 0, InputOnly, CopyFromParent, CWEventMask, &attributes);
        const Atom name = XInternAtom(d, "VELKARIS_LATENCY_CLOCK", False);
        const auto sent = Clock::now();
        XChangeProperty(d, w, name, XA_CARDINAL, 32, PropModeReplace, nullptr, 0);
        XEvent e;
        XWindowEvent(d, w, PropertyChangeMask, &e);
        const auto told = Clock::now();
        serverTime_ = e.xproperty.time;
        ourTime_ = sent + (told - sent) / 2;
        XDestroyWindow(d, w);
        XSync(d, False);
    }
    Clock::time_point localTime(Time server) const {
        const auto ms = static_cast<int32_t>(static_cast<uint32_t>(server - serverTime_));
        return ourTime_ + std::chrono::milliseconds(ms);
    }

    bool isFrame(Window w) const {
        for (const auto& [child, frame] : frames_)
            if (frame == w) return true;
        return false;
    }
    Window topLevel(Window w) const {
        for (auto it = frames_.find(w); it != frames_.end(); it = frames_.find(w)) w = it->second;
        return w;
    }
    bool fullScreen(Window w) const {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(display_.get(), w, &a)) return false;
        return a.width >= width_ && a.height >= height_;
    }

    std::unique_ptr<Display, DisplayCloser> display_;
    Window root_ = 0;
    int width_ = 0, height_ = 0;
    int damageEvent_ = 0;
    std::map<Window, Damage> damages_;
    std::map<Window, Window> frames_;  // a window and the frame it was put in
    std::set<Window> mapped_;
    std::optional<Window> client_;
    std::optional<Window> top_;
    std::optional<Clock::time_point> viewable_;
    struct Draw {
        Clock::time_point at;  // by the server's clock
        unsigned long serial;  // our last request the server had taken then
    };
    std::vector<Draw> draws_;
    Time serverTime_ = 0;
    Clock::time_point ourTime_;
    std::optional<Clock::time_point> clientGone_, topGone_;
};

// Small squares of the screen spread over it, read as they are now.
class ScreenSamples {
public:
    static constexpr int kSide = 8;

    ScreenSamples(Display* d, Window root, int width, int height) : display_(d), root_(root) {
        for (int gy = 1; gy <= 4; ++gy)
            for (int gx = 1; gx <= 4; ++gx)
                places_.push_back({gx * width / 5 - kSide / 2, gy * height / 5 - kSide / 2});
    }

    std::vector<uint32_t> read() const {
        std::vector<uint32_t> pixels;
        for (const auto& [x, y] : places_) {
            XImage* image = XGetImage(display_, root_, x, y, kSide, kSide, AllPlanes, ZPixmap);
            if (!image) throw std::runtime_error("cannot read the screen");
            for (int j = 0; j < kSide; ++j)
                for (int i = 0; i < kSide; ++i)
                    pixels.push_back(static_cast<uint32_t>(XGetPixel(image, i, j)) & 0xFFFFFF);
            XDestroyImage(image);
        }
        return pixels;
    }

private:
    Display* display_;
    Window root_;
    std::vector<std::pair<int, int>> places_;
};

void Tap(Display* d, KeySym symbol) {
    const KeyCode code = XKeysymToKeycode(d, symbol);
    if (!code) throw std::runtime_error(std::string("no key for ") + XKeysymToString(symbol));
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    XFlush(d);
}

struct Options {
    std::string event;
    int settleMs = 2000;
    std::string password;
    std::string log;
    std::vector<std::string> command;
};

constexpr auto kWindowTimeout = std::chrono::seconds(30);
constexpr auto kEndTimeout = std::chrono::seconds(5);

// Starts the command and waits for its full-screen window.
std::unique_ptr<e2e::ChildProcess> StartAndWaitForWindow(WindowWatch& watch, const Options& options,
                                                         Clock::time_point& started) {
    started = Clock::now();
    auto child = std::make_unique<e2e::ChildProcess>(options.command, std::vector<std::string>{}, options.log);
    const ProcessEnd end(child->pid());
    const auto until = started + kWindowTimeout;
    while (!watch.viewable()) {
        if (watch.wait(until, end.fd()))
            throw std::runtime_error("the program ended before its window showed: " + child->output());
        if (Clock::now() >= until) throw std::runtime_error("no full-screen window within 30 s");
    }
    return child;
}

int MeasureEnd(const Options& options) {
    WindowWatch watch;
    Display* d = watch.display();
    const std::set<std::string> events{"key", "click", "move", "return"};
    if (!events.count(options.event)) throw std::runtime_error("unknown event " + options.event);
    if (options.event == "return" && options.password.empty()) throw std::runtime_error("return needs --password");
    // Where the saver first sees the pointer: inside the first of several
    // monitors side by side, away from where one meets the next.
    const int pointerX = watch.width() / 4, pointerY = watch.height() / 2;
    XTestFakeMotionEvent(d, -1, pointerX, pointerY, CurrentTime);
    XSync(d, False);

    Clock::time_point started;
    auto child = StartAndWaitForWindow(watch, options, started);
    const ProcessEnd end(child->pid());
    const auto pause = [&](int ms) {
        const auto until = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < until)
            if (watch.wait(until, end.fd())) throw std::runtime_error("the program ended early: " + child->output());
    };
    pause(options.settleMs);
    if (options.event == "return") {
        // Shift types nothing: the field starts empty.
        Tap(d, XK_Shift_L);
        pause(1000);
        for (char c : options.password) {
            const char text[2] = {c, 0};
            const KeySym symbol = XStringToKeysym(text);
            if (symbol == NoSymbol) throw std::runtime_error("cannot type the password's characters");
            Tap(d, symbol);
            pause(30);
        }
        pause(500);
    }
    XSync(d, False);
    watch.drain();
    watch.startEnd();

    const Clock::time_point sent = Clock::now();
    if (options.event == "key" || options.event == "return") {
        Tap(d, options.event == "key" ? XK_a : XK_Return);
    } else if (options.event == "click") {
        XTestFakeButtonEvent(d, 1, True, CurrentTime);
        XTestFakeButtonEvent(d, 1, False, CurrentTime);
        XFlush(d);
    } else {
        XTestFakeMotionEvent(d, -1, pointerX + 4, pointerY, CurrentTime);
        XFlush(d);
    }

    const auto until = sent + kEndTimeout;
    std::optional<Clock::time_point> exited;
    while ((!exited || !watch.topLevelGone()) && Clock::now() < until) {
        if (!exited) {
            if (watch.wait(until, end.fd())) exited = Clock::now();
        } else {
            watch.wait(until);
        }
    }
    const auto code = exited ? child->waitFor(std::chrono::seconds(1)) : std::nullopt;
    if (!exited || !watch.topLevelGone()) {
        std::fprintf(stderr, "velkaris-latency: the %s did not end the program within %lld s%s\n",
                     options.event.c_str(), static_cast<long long>(kEndTimeout.count()),
                     exited ? " (its window stayed)" : "");
        return 1;
    }
    const auto ms = [&](const std::optional<Clock::time_point>& t) { return t ? MillisecondsBetween(sent, *t) : -1.0; };
    const auto gone = std::max(*exited, *watch.topLevelGone());
    std::printf("unmapped %.1f off-screen %.1f exited %.1f gone %.1f exit-code %d\n", ms(watch.clientUnmapped()),
                ms(watch.topLevelGone()), ms(exited), ms(gone), code.value_or(-1));
    return 0;
}

int MeasureStart(const Options& options) {
    WindowWatch watch;
    const ScreenSamples samples(watch.display(), watch.root(), watch.width(), watch.height());
    const std::vector<uint32_t> picture = samples.read();
    if (std::all_of(picture.begin(), picture.end(), [](uint32_t p) { return p == 0; }))
        throw std::runtime_error("the screen is black before the start: show a desktop picture first");
    const auto blackAt = [&](const std::vector<uint32_t>& now) {
        for (size_t i = 0; i < now.size(); ++i)
            if (now[i] == 0 && picture[i] != 0) return true;
        return false;
    };

    Clock::time_point started;
    auto child = StartAndWaitForWindow(watch, options, started);
    const ProcessEnd end(child->pid());
    const Clock::time_point viewable = *watch.viewable();
    bool black = false;
    std::optional<Clock::time_point> shown;
    // A look at the screen sees what the drawings that the server told
    // before it took the look's last request made of it: the picture is
    // stamped with the last of those (the server, busy, may answer the look
    // much later), and counts only after a drawing.
    const auto look = [&] {
        const std::vector<uint32_t> now = samples.read();
        const unsigned long last = LastKnownRequestProcessed(watch.display());
        watch.drain();
        black = black || blackAt(now);
        if (now != picture) return;
        if (const auto drawn = watch.drawnBefore(last)) shown = std::max(*drawn, viewable);
    };
    look();
    size_t looked = watch.drawCount();
    const auto until = Clock::now() + kWindowTimeout;
    while (!shown && Clock::now() < until) {
        if (watch.drawCount() == looked && watch.wait(until, end.fd()))
            throw std::runtime_error("the program ended before it showed the picture: " + child->output());
        if (watch.drawCount() == looked) continue;
        looked = watch.drawCount();
        look();
    }
    child->stop();
    if (!shown) {
        std::fprintf(stderr, "velkaris-latency: the window never showed the desktop picture\n");
        return 1;
    }
    std::printf("mapped %.1f drawn %.1f picture %.1f black %s\n", MillisecondsBetween(started, viewable),
                MillisecondsBetween(started, std::max(watch.drawnAt(1), viewable)), MillisecondsBetween(started, *shown),
                black ? "yes" : "no");
    return 0;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: velkaris-latency end key|click|move|return [--settle MS] [--password TEXT] [--log FILE] "
                 "-- COMMAND...\n"
                 "       velkaris-latency start [--log FILE] -- COMMAND...\n"
                 "       velkaris-latency password-line TEXT\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "password-line") {
        char buffer[21] = {};
        args[1].copy(buffer, 20);
        ScramblePassword(buffer);
        std::printf("Password=%s\n", buffer);
        return 0;
    }
    if (args.empty() || (args[0] != "end" && args[0] != "start")) return Usage();
    Options options;
    size_t i = 1;
    if (args[0] == "end") {
        if (args.size() < 2) return Usage();
        options.event = args[1];
        i = 2;
    }
    for (; i < args.size() && args[i] != "--"; ++i) {
        if (i + 1 >= args.size()) return Usage();
        if (args[i] == "--settle") options.settleMs = std::atoi(args[++i].c_str());
        else if (args[i] == "--password") options.password = args[++i];
        else if (args[i] == "--log") options.log = args[++i];
        else return Usage();
    }
    options.command.assign(args.begin() + static_cast<long>(std::min(i + 1, args.size())), args.end());
    if (options.command.empty()) return Usage();
    try {
        return args[0] == "end" ? MeasureEnd(options) : MeasureStart(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velkaris-latency: %s\n", e.what());
        return 1;
    }
}
