// Times whole processes from outside, interleaved: each run starts every command once, in an
// order that turns round from run to run, and prints one line per start:
//   RUN <run> <command index> <milliseconds> <peak resident KiB>
// A command marked --paint is timed from its start to the first paint of one of its windows on
// the X server (a DAMAGE report on a mapped window of 50 x 50 pixels or more), then killed;
// its line ends with the painted window's width and height.
//
//   bench_launch RUNS COMMAND [:: COMMAND]...
//   COMMAND := [-C DIR] [-e NAME=VALUE]... [--paint] PROGRAM [ARGS]...
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Parses the command line into commands, starts them one at a time with Start, and times each on
// the steady clock. A plain command's time ends when wait4 has reaped it; a paint command's time
// comes from PaintWatch::Wait, after which main kills the process and then reaps it. One
// PaintWatch, with its single X connection, serves all paint commands and is made before the first
// start, so connecting stays outside the timed spans. Wait does not look at who owns a window: any
// new window that qualifies counts as the running command's.
struct Command {
    std::string dir;
    std::vector<std::string> env;
    bool paint = false;
    std::vector<std::string> argv;
};

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Returns the child's pid to the parent. The child never returns from here: it becomes the
// program, or exits with 126 when the directory cannot be entered and 127 when the program cannot
// be executed, which main sees as a failure.
pid_t Start(const Command& c) {
    std::vector<char*> args;
    // The pointers borrow the strings of c, which outlive the call to execv; execv does not write
    // to them, so the const_cast is harmless.
    for (const std::string& a : c.argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (!c.dir.empty() && chdir(c.dir.c_str()) != 0) _exit(126);
        // The split is at the first '=', so "A=b=c" sets A to "b=c". Text without '=' removes that
        // variable from the environment, and so does "=A", whose leading '=' is skipped.
        for (const std::string& e : c.env) {
            const std::size_t eq = e.find('=');
            if (eq == 0 || eq == std::string::npos)
                unsetenv(e.c_str() + (eq == 0));
            else
                setenv(e.substr(0, eq).c_str(), e.c_str() + eq + 1, 1);
        }
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        // No PATH search is made, so args[0] has to be a path; main has resolved it where it
        // could.
        execv(args[0], args.data());
        // _exit, not exit, so that the child does not flush stdio buffers copied from the parent
        // or run its exit handlers.
        _exit(127);
    }
    return pid;
}

// The X side of a --paint command: every new top-level window is watched for its mapping and
// its first damage.
class PaintWatch {
public:
    // Subscribes to the root window before any command starts, so that no creation event is
    // missed. Ends the whole benchmark if the server or the extension is not there.
    PaintWatch() {
        conn_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(conn_)) Die("no X server (DISPLAY)");
        const xcb_query_extension_reply_t* ext = xcb_get_extension_data(conn_, &xcb_damage_id);
        if (!ext || !ext->present) Die("the X server has no DAMAGE extension");
        // The server assigns extension event numbers at run time, so Wait adds the DAMAGE event
        // offset to this base.
        damageEvent_ = ext->first_event;
        // The extension expects the version to be negotiated before its other requests; the reply
        // itself is not needed.
        free(xcb_damage_query_version_reply(conn_, xcb_damage_query_version(conn_, 1, 1), nullptr));
        root_ = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(conn_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(conn_);
    }
    ~PaintWatch() { xcb_disconnect(conn_); }

    // Milliseconds from start to the first paint; the painted window's size in w, h.
    double Wait(Clock::time_point start, pid_t pid, int& w, int& h) {
        std::map<xcb_window_t, Window> windows;
        const int fd = xcb_get_file_descriptor(conn_);
        for (;;) {
            while (xcb_generic_event_t* ev = xcb_poll_for_event(conn_)) {
                std::unique_ptr<xcb_generic_event_t, decltype(&free)> hold(ev, &free);
                // The top bit marks events sent by another client and is masked off. Errors of
                // earlier requests, such as one on a window already gone, come through the same
                // queue with type 0 and match no branch.
                const uint8_t type = ev->response_type & 0x7f;
                if (type == XCB_CREATE_NOTIFY) {
                    auto* e = reinterpret_cast<xcb_create_notify_event_t*>(ev);
                    Window& win = windows[e->window];
                    win.w = e->width;
                    win.h = e->height;
                    win.damage = xcb_generate_id(conn_);
                    // At this level the server reports once when the damage becomes non-empty,
                    // then stays silent until the damage is subtracted.
                    xcb_damage_create(conn_, win.damage, e->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                    // Asked of the window itself as well, so its map and size events still come if
                    // a window manager moves it under another parent.
                    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
                    xcb_change_window_attributes(conn_, e->window, XCB_CW_EVENT_MASK, &mask);
                    xcb_flush(conn_);
                } else if (type == XCB_MAP_NOTIFY) {
                    auto* e = reinterpret_cast<xcb_map_notify_event_t*>(ev);
                    if (auto it = windows.find(e->window); it != windows.end()) it->second.mapped = true;
                } else if (type == XCB_CONFIGURE_NOTIFY) {
                    auto* e = reinterpret_cast<xcb_configure_notify_event_t*>(ev);
                    // The size test uses the latest size: a window created at 1 x 1 and then
                    // resized to 510 x 335 qualifies.
                    if (auto it = windows.find(e->window); it != windows.end()) {
                        it->second.w = e->width;
                        it->second.h = e->height;
                    }
                } else if (type == damageEvent_ + XCB_DAMAGE_NOTIFY) {
                    // Read before the lookup, so handling the event adds nothing to the figure.
                    const auto now = Clock::now();
                    auto* e = reinterpret_cast<xcb_damage_notify_event_t*>(ev);
                    auto it = windows.find(e->drawable);
                    if (it != windows.end() && it->second.mapped && it->second.w >= 50 &&
                        it->second.h >= 50) {
                        w = it->second.w;
                        h = it->second.h;
                        for (auto& [id, win] : windows) xcb_damage_destroy(conn_, win.damage);
                        xcb_flush(conn_);
                        return Ms(start, now);
                    }
                    // Too small or not yet mapped: emptying the damage lets the next paint of this
                    // window raise a new report.
                    xcb_damage_subtract(conn_, e->damage, XCB_NONE, XCB_NONE);
                    xcb_flush(conn_);
                }
            }
            // xcb_poll_for_event returns null both for an empty queue and for a broken connection,
            // so the two are told apart here.
            if (xcb_connection_has_error(conn_)) Die("lost the X server");
            int status = 0;
            // WNOHANG gives 0 while the process runs. A program that hands over to a background
            // process and exits ends the benchmark here.
            if (waitpid(pid, &status, WNOHANG) == pid) Die("a --paint command ended before it painted");
            if (Ms(start, Clock::now()) > 20000) Die("no paint within 20 s");
            // select overwrites the set, so it is filled again on each pass. An arriving event
            // wakes it at once; the 2 ms limit only bounds how late an ended process or the
            // timeout is noticed.
            fd_set set;
            FD_ZERO(&set);
            FD_SET(fd, &set);
            timeval tv{0, 2000};
            select(fd + 1, &set, nullptr, nullptr, &tv);
        }
    }

private:
    struct Window {
        int w = 0, h = 0;
        bool mapped = false;
        xcb_damage_damage_t damage = 0;
    };
    [[noreturn]] static void Die(const char* why) {
        std::fprintf(stderr, "bench_launch: %s\n", why);
        std::exit(1);
    }
    xcb_connection_t* conn_;
    xcb_window_t root_;
    uint8_t damageEvent_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_launch RUNS COMMAND [:: COMMAND]...\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    // Starts with one command so that back() is valid from the first argument on.
    std::vector<Command> commands(1);
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        // Taken afresh on each pass, since adding a command can move the others. Options count
        // only before the program name; after it, "-C" or "-e" goes to the program as its own
        // argument.
        Command& c = commands.back();
        if (a == "::") {
            commands.emplace_back();
        } else if (c.argv.empty() && a == "-C" && i + 1 < argc) {
            c.dir = argv[++i];
        } else if (c.argv.empty() && a == "-e" && i + 1 < argc) {
            c.env.push_back(argv[++i]);
        } else if (c.argv.empty() && a == "--paint") {
            c.paint = true;
        } else if (c.argv.empty()) {
            // Absolute, as the command may run in another directory.
            char* full = realpath(a.c_str(), nullptr);
            // When the path cannot be resolved, the text is kept as typed.
            c.argv.push_back(full ? full : a);
            free(full);
        } else {
            c.argv.push_back(a);
        }
    }
    std::unique_ptr<PaintWatch> watch;
    for (const Command& c : commands) {
        // An empty command, as after a trailing "::", stops everything before the first start.
        if (c.argv.empty()) return 2;
        if (c.paint && !watch) watch = std::make_unique<PaintWatch>();
    }
    const int n = static_cast<int>(commands.size());
    for (int run = 0; run < runs; ++run) {
        for (int k = 0; k < n; ++k) {
            // With three commands, run 0 goes 0, 1, 2 and run 1 goes 2, 1, 0, so a slow drift of
            // the machine does not always hit the same command.
            const int index = (run % 2 == 0) ? k : n - 1 - k;  // ABAB... becomes AB BA AB
            const Command& c = commands[static_cast<std::size_t>(index)];
            const auto start = Clock::now();
            const pid_t pid = Start(c);
            int w = 0, h = 0;
            double ms = 0;
            if (c.paint) ms = watch->Wait(start, pid, w, h), kill(pid, SIGKILL);
            int status = 0;
            rusage usage{};
            // Gives the usage of this process rather than a maximum over all children so far. It
            // also reaps the killed paint command, whose status is therefore not tested below.
            wait4(pid, &status, 0, &usage);
            if (!c.paint) {
                ms = Ms(start, Clock::now());
                if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                    std::fprintf(stderr, "bench_launch: %s failed (status %d)\n", c.argv[0].c_str(), status);
                    return 1;
                }
            }
            std::printf("RUN %d %d %.3f %ld", run, index, ms, usage.ru_maxrss);
            if (c.paint) std::printf(" %d %d", w, h);
            std::printf("\n");
            std::fflush(stdout);
        }
    }
    return 0;
}
