#pragma once

#include "mainwindow/unit1.h"

#include <QMessageBox>
#include <QTimer>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

// Readable failure messages for Qt's strings.
inline void PrintTo(const QString &text, std::ostream *out) {
  *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList &texts, std::ostream *out) {
  *out << '[' << texts.join(QStringLiteral(" | ")).toStdString() << ']';
}

// Every button QTest still holds down, released, so the next press starts clean.
void ReleaseAllButtons(QWidget &window);

// An error box as the user saw it.
struct SeenBox {
  QString title;
  QString text;
  QMessageBox::Icon icon;
  int buttonCount;
};

// Answers every modal error box with OK as soon as it appears, remembering each.
class ErrorBoxAnswerer {
public:
  ErrorBoxAnswerer();
  std::vector<SeenBox> boxes;
  // Called with each box while it is up, before OK; it may answer the box itself.
  std::function<void(QMessageBox &)> inspect;

private:
  QTimer poll_;
};

// A freshly built main window, shown and exposed, installed as Form1, its timer taken from
// `timers`.
std::unique_ptr<TForm1> ShowNewForm1(TTimer::TimerSource &timers = TTimer::SystemTimers());

// The window's pixels as they are painted now, the see-through ones included.
QImage RenderForm(QWidget &form);
