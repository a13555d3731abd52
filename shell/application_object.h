#pragma once
// The application object: the program's title and icon, its main window, and the
// event loop whose every delivery is guarded so an escaped error is reported and the
// program goes on.

#include "controls/caret_rest.h"

#include <QApplication>

#include <memory>

// Qt keeps references to argc and argv, so they must outlive the application and be
// set before its constructor runs: hence a base constructed first.
struct ProgramArguments {
  explicit ProgramArguments(const char *programPath)
      : argv{const_cast<char *>(programPath), nullptr} {}
  int argc = 1;
  char *argv[2];
};

class TApplication : private ProgramArguments, public QApplication {
public:
  // Qt only sees the program's name: the program takes no options of its own, and no
  // command-line text may reconfigure the toolkit.
  explicit TApplication(const char *programPath);
  ~TApplication() override;

  static TApplication *Instance();
  // The taskbar title and the caption of every error box.
  static QString Title();

  void SetMainForm(std::unique_ptr<QWidget> form);
  QWidget *MainForm() const { return mainForm_.get(); }
  void DestroyMainForm();

  bool notify(QObject *receiver, QEvent *event) override;

private:
  QString title_;
  std::unique_ptr<CaretRest> caretRest_;
  std::unique_ptr<QWidget> mainForm_;
};
