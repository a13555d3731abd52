#pragma once
// While the display is opened, Qt and the libraries below it write advice on standard error
// that only matters should start-up fail in some other way than finding no display. So
// standard error is held back in a temporary file for that while, and passed on afterwards.
// What is held must never be lost: it is passed on however the process ends while it is
// held, by a crash, a signal, exit() or a line of the program's own.

// Holds standard error back from construction to destruction, which passes on what was
// held and gives standard error back. Holds nothing where it cannot (no descriptor free, no
// temporary file): start-up then writes straight to standard error. One at a time.
class HeldStandardError {
public:
  HeldStandardError();
  ~HeldStandardError();
  HeldStandardError(const HeldStandardError &) = delete;
  HeldStandardError &operator=(const HeldStandardError &) = delete;

  // Gives standard error back and forgets what was held: for a line that says it all.
  static void Discard() noexcept;
};

// Passes on what is held so far and gives standard error back; nothing when nothing is held.
// Safe inside a signal handler, and from any thread.
void PassOnHeldStandardError() noexcept;
