#pragma once
// The standard streams as the program may find them: a launcher may start it with any of
// them closed, and the reader of a pipe or terminal may go away under it. While the display
// is opened, Qt and the libraries below it write advice on standard error that only matters
// should start-up fail in some other way than finding no display: standard error is held
// back in a temporary file for that while, and passed on afterwards. What is held must
// never be lost: it is passed on however the process ends while it is held.

#include <cstddef>

// Opens whichever of standard input, output and error is closed on /dev/null, so that no
// file or socket opened later takes its number (the X connection would take standard
// error's, and receive every warning), and has a write to a stream nobody reads any more
// fail instead of ending the process (SIGPIPE). Call before anything opens a file.
void OpenStandardStreams();

// Writes to a descriptor until all is written or it fails. Only write(2): safe inside a
// signal handler and while start-up is failing, where stdio may be half torn down.
void WriteAll(int fd, const char *data, std::size_t size) noexcept;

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
