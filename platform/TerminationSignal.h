#pragma once

// SIGTERM (the system's log-out or shut-down, a `kill`) and SIGINT (Ctrl+C in a terminal) ask the program to
// end in order. The handler only notes the request: a flag every loop of the program can look at, and a
// descriptor that becomes readable, so that a loop asleep in a wait (the game's, or a dialog's of the window
// toolkit) wakes up at once, whichever thread the signal reached.
namespace platform {

// Installs the handler for both signals; a second call changes nothing.
void CatchTerminationSignals();
// True from the first termination signal on.
bool IsTerminationRequested();
// Readable while a termination signal has come that no one has drained yet; -1 before the handler is
// installed. A waiter that wakes on it drains it (the flag stays), so that it does not wake again and again.
int TerminationDescriptor();
void DrainTerminationDescriptor();
// Raises the request as a signal would (for tests, and for the program's own use).
void RequestTermination();

} // namespace platform
