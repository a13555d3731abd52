#include "shell/end_process.h"

#include "shell/application_object.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

void EndProcess(int status) {
  if (auto *application = TApplication::Instance()) {
    for (QWidget *window : QApplication::topLevelWidgets()) {
      window->hide();
    }
    application->DestroyMainForm();
    QApplication::sync(); // the windows are gone from the screen before the process is
  }
  std::fflush(nullptr);
  std::exit(status);
}
