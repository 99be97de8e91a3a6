#include "eng/app/stop_signals.hpp"

#include <csignal>

namespace eng {
namespace {

// A signal handler can reach nothing but a flag of this type, so the note lives outside the
// world: one per process, as the signals are.
volatile std::sig_atomic_t stop_signal = 0;

extern "C" void note_stop_signal(int) {
    stop_signal = 1;
}

void catch_signal(int number) {
    struct sigaction current {};
    if (::sigaction(number, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
        return;
    struct sigaction action {};
    action.sa_handler = note_stop_signal;
    sigemptyset(&action.sa_mask);
    // File writes in progress (the save) go on rather than fail with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(number, &action, nullptr);
}

} // namespace

void catch_stop_signals() {
    catch_signal(SIGTERM);
    catch_signal(SIGINT);
}

bool stop_signal_received() {
    return stop_signal != 0;
}

void clear_stop_signal() {
    stop_signal = 0;
}

} // namespace eng
