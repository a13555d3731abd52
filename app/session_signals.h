#pragma once

// The session ends its programs with signals: SIGTERM at log-off and shut-down, SIGHUP
// when the terminal goes, SIGINT for Ctrl+C. Each of them, once this is called, stops the
// event loop as closing the main window does, so the program ends through its normal end
// with status 0 instead of being killed. A signal the process was started with ignored
// (nohup) stays ignored. Call before the application object is made, so a signal that
// comes while it starts is not lost; the loop answers it once it runs.
void StopTheLoopOnSessionSignals();

// The loop's side: call once the application object exists.
void AnswerSessionSignals();
