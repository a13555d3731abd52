#pragma once
// Qt starts a thread and then waits for it to answer: should the thread not start, Qt says
// so in a warning and waits for good. Until the loop runs every thread Qt starts is one that
// start-up waits for, so while this is held that warning ends start-up, naming what is
// missing.

#include <QtGlobal>

#include <string>

class ThreadStartWatch {
public:
  explicit ThreadStartWatch(std::string program);
  ~ThreadStartWatch();
  ThreadStartWatch(const ThreadStartWatch &) = delete;
  ThreadStartWatch &operator=(const ThreadStartWatch &) = delete;

private:
  static void OnMessage(QtMsgType type, const QMessageLogContext &context, const QString &message);

  std::string program_;
  QtMessageHandler previousHandler_ = nullptr;
};
