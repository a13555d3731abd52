/*
 * While a watch lives, its static handler turns Qt's warning that a thread could not be created
 * into the end of start-up, naming the bracketed reason and the limits that may have caused it;
 * every message, other than that warning, goes to the handler it displaced, or to standard error
 * in Qt's format. The last watch constructed is the one the handler consults, and destruction
 * restores the displaced handler.
 */
#include "app/thread_start_watch.h"

#include "app/start_up_failure.h"
#include "app/start_up_resources.h"

#include <QString>

#include <cstdio>

namespace {
ThreadStartWatch *ActiveWatch = nullptr;
// QThread::start's words when the system refuses the thread, the reason in brackets after.
constexpr QLatin1String kThreadNotStarted("QThread::start: Thread creation error");

std::string Reason(const QString &message) {
  // The reason is taken between the first '(' after the fixed prefix and the last ')'; without
  // such a pair a fixed text stands in.
  const qsizetype open = message.indexOf(u'(', kThreadNotStarted.size());
  const qsizetype close = message.lastIndexOf(u')');
  return open >= 0 && close > open ? message.mid(open + 1, close - open - 1).toStdString()
                                   : std::string("the system refused it");
}
} // namespace

ThreadStartWatch::ThreadStartWatch(std::string program) : program_(std::move(program)) {
  ActiveWatch = this;
  previousHandler_ = qInstallMessageHandler(&ThreadStartWatch::OnMessage);
}

ThreadStartWatch::~ThreadStartWatch() {
  qInstallMessageHandler(previousHandler_);
  ActiveWatch = nullptr;
}

void ThreadStartWatch::OnMessage(QtMsgType type, const QMessageLogContext &context,
                                 const QString &message) {
  ThreadStartWatch *watch = ActiveWatch;
  if (watch && type == QtWarningMsg && message.startsWith(kThreadNotStarted)) {
    // EndStartUp never returns, so this warning never reaches the displaced handler.
    EndStartUp(watch->program_, NoThreadText(Reason(message)));
  }
  if (watch && watch->previousHandler_) {
    watch->previousHandler_(type, context, message);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
  }
}
