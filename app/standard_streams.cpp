#include "app/standard_streams.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {
// Shared with signal handlers, which may run on any thread: whoever takes them first passes
// on what is held, and only once.
std::atomic<int> RealStandardError{-1}; // a copy of the real standard error while held
std::atomic<int> HeldDescriptor{-1};    // the temporary file standard error writes to
std::FILE *HeldFile = nullptr;          // the same file, for the holder to close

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

void PassOnAtExit() { PassOnHeldStandardError(); }
} // namespace

void OpenStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) < 0) {
      // The lowest free number is this one, the streams below it being open.
      const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
      if (opened >= 0 && opened != fd) {
        ::close(opened);
      }
    }
  }
  ::signal(SIGPIPE, SIG_IGN);
}

void WriteAll(int fd, const char *data, std::size_t size) noexcept {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written <= 0) {
      return;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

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
  static const bool atExit = std::atexit(&PassOnAtExit) == 0;
  static_cast<void>(atExit);
}

HeldStandardError::~HeldStandardError() {
  std::fflush(stderr);
  const bool mine = GiveBack(true);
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
