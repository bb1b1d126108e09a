// The session ending under the program: SIGINT and SIGTERM, which close the
// program's windows as a logout does, and the X display going away, which
// ends the program at once with a message.
#include <dlfcn.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include "host/host_state.h"

namespace qv::host::detail {

namespace {

volatile std::sig_atomic_t end_signal = 0; // the signal not yet taken, or 0

// The first signal asks the program to end the way closing its windows
// does; a second one before the program took the first ends it at once, so
// a program that is not pumping messages can still be stopped.
void OnEndSignal(int signal) {
    if (end_signal) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    end_signal = signal;
}

// Xlib calls this when the connection to the display breaks (the server
// died or closed the connection). Nothing can be drawn, shown or released
// any more, and Xlib would only print its own message and exit through
// handlers that talk to the display again; so say what happened and end.
int OnDisplayLost(void*) {
    static const char message[] = "quorvel: the connection to the display was lost\n";
    ssize_t written = write(STDERR_FILENO, message, sizeof message - 1);
    (void)written;
    _exit(1);
}

} // namespace

void WatchSessionEnd(bool x11) {
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    if (!x11) return;
    // SDL has loaded Xlib itself; the handler goes into that same copy.
    using IOErrorHandler = int (*)(void*);
    using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler);
    if (void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD)) {
        if (auto set = reinterpret_cast<SetIOErrorHandler>(dlsym(xlib, "XSetIOErrorHandler")))
            set(OnDisplayLost);
        dlclose(xlib);
    }
}

bool TakeSessionEndRequest() {
    const int signal = end_signal;
    if (!signal) return false;
    if (S().windows.empty()) {
        // No window to close: the signal does what it does to any program.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
    end_signal = 0; // the windows are asked once; a further signal asks again
    return true;
}

} // namespace qv::host::detail
