#pragma once
// SIGTERM and SIGINT as a request to stop the app cleanly. The handler only notes the signal;
// the app's frame loop sees the note at the start of its next frame and ends after one last
// frame, so that whatever that frame saves or flushes is still done.

namespace eng {

// Installs the handlers for SIGTERM and SIGINT, except for a signal the program was started
// with ignored (as a shell does for background jobs). Call it first thing in main, so that a
// signal during start-up is noted rather than killing the program.
void catch_stop_signals();

// A stop signal has arrived since catch_stop_signals.
bool stop_signal_received();

// Forgets an arrived stop signal (tests).
void clear_stop_signal();

} // namespace eng
