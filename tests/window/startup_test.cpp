// The program as a whole process: start-up, the loop and the ways it ends. Each case
// runs in a child process, since each ends that process.

#include "app/application.h"
#include "controls/fonts.h"
#include "controls/windowed_controls.h"
#include "mainwindow/unit1.h"
#include "shell/error_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QStyle>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/time.h>
#include <unistd.h>

namespace {
// Answers the error box with OK and tells the parent what it said, which windows of the
// program were showing meanwhile and whether it was in the desktop's font.
void AnswerErrorBoxes() {
  auto *poll = new QTimer(qApp);
  QObject::connect(poll, &QTimer::timeout, [] {
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) {
      return;
    }
    int otherWindows = 0;
    for (QWidget *window : QApplication::topLevelWidgets()) {
      if (window != box && window->isVisible()) {
        ++otherWindows;
      }
    }
    const bool desktopFont = box->font() == QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    std::fprintf(stderr, "box title=[%s] text=[%s] other windows=%d desktop font=%s\n",
                 qPrintable(box->windowTitle()), qPrintable(box->text()), otherWindows,
                 desktopFont ? "yes" : "no");
    box->button(QMessageBox::Ok)->click();
  });
  poll->start(5);
}

// A system with no timer left to give.
struct NoFreeTimers : TTimer::TimerSource {
  int StartTimer(QObject &, int) override { return 0; }
};

std::unique_ptr<QWidget> BuildForm1(TTimer::TimerSource &timers = TTimer::SystemTimers()) {
  RegisterFontSubstitutes();
  AnswerErrorBoxes();
  auto form = std::make_unique<TForm1>(timers);
  Form1 = form.get();
  return form;
}

void LimitAddressSpaceToWhatIsMappedAnd(rlim_t more) {
  std::FILE *statm = std::fopen("/proc/self/statm", "r");
  unsigned long pages = 0;
  ASSERT_TRUE(statm && std::fscanf(statm, "%lu", &pages) == 1);
  std::fclose(statm);
  const rlim_t mapped = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
  const struct rlimit limit { mapped + more, RLIM_INFINITY };
  ASSERT_EQ(::setrlimit(RLIMIT_AS, &limit), 0);
}

class StartUp : public ::testing::Test {
protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
  const char *program = "/opt/charge/bin/charge";
};

TEST_F(StartUp, NoFreeTimerShowsTheBoxWithoutAWindowAndEndsWithZero) {
  EXPECT_EXIT(RunApplication(program,
                             [] {
                               static NoFreeTimers none;
                               return BuildForm1(none);
                             }),
              ::testing::ExitedWithCode(0),
              "title=\\[startup_tests\\] text=\\[Not enough timers available\\.\\] other windows=0 "
              "desktop font=yes");
}

// What is not the program's own error is reported with an empty text; a failed allocation
// as the class library's own out-of-memory error.
TEST_F(StartUp, AnythingElseEscapingStartUpIsReportedWithAnEmptyText) {
  const struct {
    const char *what;
    void (*raise)();
    const char *reported;
  } cases[] = {
      {"a foreign error", [] { throw std::runtime_error("not a program error"); },
       "text=\\[\\] other windows=0"},
      {"a failed allocation", [] { throw std::bad_alloc(); },
       "text=\\[Out of memory\\.\\] other windows=0"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(RunApplication(program,
                               [&c]() -> std::unique_ptr<QWidget> {
                                 AnswerErrorBoxes();
                                 c.raise();
                                 return nullptr;
                               }),
                ::testing::ExitedWithCode(0), c.reported);
  }
}

// Qt waits for a thread it starts while the program starts; one the system refuses ends
// start-up with the line that names what is missing, whatever level Qt says it at.
TEST_F(StartUp, AThreadThatCannotStartEndsStartUpWithZeroAndOneLine) {
  EXPECT_EXIT(RunApplication(program,
                             []() -> std::unique_ptr<QWidget> {
                               // Room for a few allocations, none for a thread's stack.
                               LimitAddressSpaceToWhatIsMappedAnd(4 << 20);
                               QThread thread;
                               thread.setStackSize(64 << 20);
                               thread.start();
                               thread.wait(); // what Qt would do
                               std::_Exit(7); // the start-up went on
                             }),
              ::testing::ExitedWithCode(0), "charge: cannot start: no thread can be started \\(");
}

// Two applications in turn in one process, each with a check box and an error box: ends
// with 0 when every style they use is one of the program's and belongs to the application
// of the moment, with 7 otherwise.
[[noreturn]] void TwoApplicationsInTurn() {
  for (int round = 0; round < 2; ++round) {
    int argc = 1;
    char name[] = "startup_tests";
    char *argv[] = {name, nullptr};
    const QApplication qt(argc, argv);
    QWidget owner;
    const TCheckBox box(&owner, QStringLiteral("Box"), QRect(0, 0, 49, 17), clFuchsia,
                        QStringLiteral("ENG"), false);
    const ErrorBox error(QStringLiteral("title"), QStringLiteral("text"));
    if (box.style()->parent() != &qt || error.style()->parent() != &qt ||
        box.style()->pixelMetric(QStyle::PM_IndicatorWidth) != 13) {
      std::_Exit(7);
    }
  }
  std::_Exit(0);
}

// The program's own styles belong to the application that made them: a second application
// in the same process gets styles of its own, never the first one's, destroyed with it.
TEST_F(StartUp, EachApplicationOwnsTheStylesItsControlsAndBoxesUse) {
  EXPECT_EXIT(TwoApplicationsInTurn(), ::testing::ExitedWithCode(0), "");
}

int ThreadsOfThisProcess() {
  return static_cast<int>(
      QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// Qt's image work (smooth scaling, conversions, large blended fills) hands pieces to
// worker threads and waits for them. Once started, the program starts no thread for it,
// however much there is, so that no limit met later can leave it waiting for good.
[[noreturn]] void LargeImageWorkAfterStartUp() {
  const int before = ThreadsOfThisProcess();
  QImage picture(1200, 1200, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::darkCyan);
  {
    QPainter painter(&picture);
    painter.fillRect(picture.rect(), QColor(255, 0, 0, 128));
  }
  const QImage smaller = picture.scaled(500, 500, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const QImage converted = picture.convertToFormat(QImage::Format_RGBA64);
  const bool done = !smaller.isNull() && !converted.isNull();
  // Qt ends a worker left idle for its expiry time, and starts one again for the next work.
  const bool kept = QThreadPool::globalInstance()->expiryTimeout() < 0;
  std::fprintf(stderr, "threads started=%d done=%s kept=%s\n", ThreadsOfThisProcess() - before,
               done ? "yes" : "no", kept ? "yes" : "no");
  std::_Exit(0);
}

TEST_F(StartUp, QtsImageWorkStartsNoThreadOnceStarted) {
  EXPECT_EXIT(RunApplication(program,
                             [] {
                               auto form = BuildForm1();
                               QTimer::singleShot(0, form.get(), &LargeImageWorkAfterStartUp);
                               return form;
                             }),
              ::testing::ExitedWithCode(0), "threads started=0 done=yes kept=yes");
}

// A session signal while the loop is stuck: the alarm that ends the process is armed with
// room to spare before the two seconds promised, since the end itself takes a moment.
[[noreturn]] void SignalWhileTheLoopIsStuck() {
  std::raise(SIGTERM);
  struct itimerval deadline {};
  ::getitimer(ITIMER_REAL, &deadline);
  const long armedMs = deadline.it_value.tv_sec * 1000 + deadline.it_value.tv_usec / 1000;
  std::fprintf(stderr, "deadline %s\n",
               armedMs > 0 && armedMs <= 1500 ? "armed with room to spare" : "too late");
  for (;;) {
    ::pause(); // stuck; only the deadline ends the process
  }
}

TEST_F(StartUp, ASignalWhileTheLoopIsStuckEndsItWellWithinTwoSeconds) {
  EXPECT_EXIT(RunApplication(program,
                             [] {
                               auto form = BuildForm1();
                               // The loop answers signals from its first round on.
                               QTimer::singleShot(0, form.get(), [f = form.get()] {
                                 QTimer::singleShot(0, f, &SignalWhileTheLoopIsStuck);
                               });
                               return form;
                             }),
              ::testing::ExitedWithCode(0), "deadline armed with room to spare");
}

TEST_F(StartUp, ClosingTheMainWindowEndsWithZero) {
  EXPECT_EXIT(RunApplication(program,
                             [] {
                               auto form = BuildForm1();
                               QTimer::singleShot(50, form.get(), [f = form.get()] { f->close(); });
                               return form;
                             }),
              ::testing::ExitedWithCode(0), "");
}

TEST_F(StartUp, TheCloseControlEndsWithOneWhateverTheButton) {
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
    EXPECT_EXIT(RunApplication(program,
                               [button] {
                                 auto form = BuildForm1();
                                 QTimer::singleShot(50, form.get(), [button] {
                                   QTest::mousePress(Form1->Shape2, button, {}, QPoint(12, 12));
                                   std::_Exit(7); // the press did not end the process
                                 });
                                 return form;
                               }),
                ::testing::ExitedWithCode(1), "");
  }
}
} // namespace
