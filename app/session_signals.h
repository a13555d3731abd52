#pragma once

// The session ends its programs with signals: SIGTERM at log-off and shut-down, SIGHUP
// when the terminal goes, SIGINT for Ctrl+C. Each of them ends the program with status 0, as
// the end of the session does. A signal the process was started with ignored (nohup) stays
// ignored. Call first thing, so that no signal is lost while the program starts.
//
// Until the event loop runs, a signal ends the process at once: start-up may be waiting for
// something that never comes (a reply of a server that stopped, say), no window of the
// program's is up to close, and what start-up wrote is passed on first.
void StopTheLoopOnSessionSignals();

// Once this is called, and from the moment the event loop runs, a signal stops the loop
// instead, as closing the main window does, so that the program ends through its normal end.
// Should the loop not end the program within a second of the first signal (it waits on an X
// server that stopped answering, or is busy for longer, say), the process ends at once with
// status 0 all the same: within two seconds of the signal however the loop fares.
// Call right before the loop runs; the application object must exist.
void AnswerSessionSignals();
