#include "app/session_signals.h"

#include "app/standard_streams.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr int kSessionSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The signal handler only writes a byte here; the loop reads it. Nothing else is safe to
// do inside a signal, Qt least of all.
int WakeUpPipe[2] = {-1, -1}; // read end, write end
std::atomic<bool> LoopAnswers{false};
static_assert(std::atomic<bool>::is_always_lock_free, "read inside a signal handler");

// How long the loop has to end the program once told. It answers within milliseconds when
// it is waiting for events, but not in time when it is busy with one long piece of work or
// waits for an X server that stopped answering: laying out a box that quotes a field of
// 32,767 combining marks takes seconds (about 4 on an idle machine, over 10 on a loaded
// one), and a stuck loop never answers. What a log-off asks for must still happen within
// the two seconds promised, well inside the few a session gives its programs before it
// kills them; the alarm then ends the process, with the same status 0. Armed a whole second
// early, since the end itself takes its time after the alarm (a few tens of milliseconds
// measured, more under load); alarm() counts in whole seconds, and is one of the calls a
// signal handler may make.
constexpr unsigned kLoopGraceSeconds = 1;
std::atomic<bool> DeadlineSet{false};

void EndNow(int) {
  PassOnHeldStandardError();
  ::_exit(0);
}

void OnSessionSignal(int) {
  if (!LoopAnswers.load()) {
    EndNow(0);
  }
  const int savedErrno = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(WakeUpPipe[1], &byte, 1);
  // The first signal sets the deadline; later ones do not put it off.
  if (!DeadlineSet.exchange(true)) {
    ::alarm(kLoopGraceSeconds);
  }
  errno = savedErrno;
}
} // namespace

void StopTheLoopOnSessionSignals() {
  static bool installed = false;
  if (installed) {
    return;
  }
  installed = true;
  struct sigaction deadline {};
  deadline.sa_handler = &EndNow;
  sigemptyset(&deadline.sa_mask);
  ::sigaction(SIGALRM, &deadline, nullptr);
  for (const int signal : kSessionSignals) {
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) {
      continue;
    }
    struct sigaction action {};
    action.sa_handler = &OnSessionSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
  }
}

void AnswerSessionSignals() {
  if (WakeUpPipe[0] >= 0 || ::pipe2(WakeUpPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    return; // without a pipe a signal goes on ending the process at once
  }
  auto *notifier =
      new QSocketNotifier(WakeUpPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
    char drained[64];
    while (::read(WakeUpPipe[0], drained, sizeof drained) > 0) {
    }
    // As the main window's closing does: the loop ends, and with it the loop of any box
    // that is up; no window is asked to close.
    QCoreApplication::exit(0);
  });
  // A stop asked for before the loop runs would be lost: the loop answers from its start.
  QTimer::singleShot(0, notifier, [] { LoopAnswers = true; });
}
