#include "app/qt_worker_thread.h"

#include <QSemaphore>
#include <QThreadPool>
#include <QtGlobal>

void LeaveQtsGuiPoolOff() {
  // Only its presence is read.
  if (!qEnvironmentVariableIsSet("QT_NO_GUI_THREADPOOL")) {
    qputenv("QT_NO_GUI_THREADPOOL", "1");
  }
}

void StartQtsOneWorkerThread() {
  QThreadPool *pool = QThreadPool::globalInstance();
  if (!pool) {
    return; // the application is closing down: Qt works on the asking thread
  }
  // With its one thread busy, the pool queues further work for it rather than start
  // another; with no expiry, the thread waits for work for ever rather than end and be
  // started again.
  pool->setMaxThreadCount(1);
  pool->setExpiryTimeout(-1);
  pool->setStackSize(kQtWorkerStackBytes);
  QSemaphore running;
  pool->start([&running] { running.release(); });
  running.acquire();
}
