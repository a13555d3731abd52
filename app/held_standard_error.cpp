#include "app/held_standard_error.h"

#include "app/write_all.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace {
// Shared with signal handlers, which may run on any thread: whoever takes them first passes
// on what is held, and only once.
std::atomic<int> RealStandardError{-1}; // a copy of the real standard error while held
std::atomic<int> HeldDescriptor{-1};    // the temporary file standard error writes to
std::FILE *HeldFile = nullptr;          // the same file, for the holder to close

// The signals by which a process crashes: GLib traps when it cannot make its wake-up pipe,
// Qt aborts on a fatal error.
constexpr int kCrashSignals[] = {SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGSEGV, SIGTRAP};
struct sigaction CrashActionsBefore[std::size(kCrashSignals)];
bool CrashesPassOn = false;

// Only calls that are safe in a signal handler.
bool GiveBack(bool passOn) noexcept {
  const int real = RealStandardError.exchange(-1);
  if (real < 0) {
    return false;
  }
  const int held = HeldDescriptor.exchange(-1);
  ::dup2(real, STDERR_FILENO);
  ::close(real);
  if (passOn && held >= 0 && ::lseek(held, 0, SEEK_SET) == 0) {
    char chunk[4096];
    ssize_t got;
    while ((got = ::read(held, chunk, sizeof chunk)) > 0) {
      WriteAll(STDERR_FILENO, chunk, static_cast<std::size_t>(got));
    }
  }
  return true;
}

// The crash goes on as it would have: to whatever handled the signal before, or to the
// default, which ends the process (with a core dump) once this handler returns.
void OnCrash(int signal) {
  const int savedErrno = errno;
  PassOnHeldStandardError();
  for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
    if (kCrashSignals[i] == signal) {
      ::sigaction(signal, &CrashActionsBefore[i], nullptr);
    }
  }
  ::raise(signal);
  errno = savedErrno;
}

void PassOnAtExit() { PassOnHeldStandardError(); }
} // namespace

HeldStandardError::HeldStandardError() {
  std::fflush(stderr);
  const int real = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  if (real < 0) {
    return;
  }
  HeldFile = std::tmpfile();
  if (!HeldFile || ::dup2(::fileno(HeldFile), STDERR_FILENO) < 0) {
    if (HeldFile) {
      std::fclose(HeldFile);
      HeldFile = nullptr;
    }
    ::close(real);
    return;
  }
  HeldDescriptor = ::fileno(HeldFile);
  RealStandardError = real;

  for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
    struct sigaction action {};
    action.sa_handler = &OnCrash;
    sigemptyset(&action.sa_mask);
    ::sigaction(kCrashSignals[i], &action, &CrashActionsBefore[i]);
  }
  CrashesPassOn = true;
  static const bool atExit = std::atexit(&PassOnAtExit) == 0;
  static_cast<void>(atExit);
}

HeldStandardError::~HeldStandardError() {
  std::fflush(stderr);
  const bool mine = GiveBack(true);
  for (std::size_t i = 0; CrashesPassOn && i < std::size(kCrashSignals); ++i) {
    ::sigaction(kCrashSignals[i], &CrashActionsBefore[i], nullptr);
  }
  CrashesPassOn = false;
  // A signal handler that took the file first may still be reading it.
  if (mine && HeldFile) {
    std::fclose(HeldFile);
  }
  HeldFile = nullptr;
}

void HeldStandardError::Discard() noexcept {
  std::fflush(stderr);
  GiveBack(false);
}

void PassOnHeldStandardError() noexcept { GiveBack(true); }
