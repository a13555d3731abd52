#pragma once

#include "mainwindow/unit1.h"

#include <QMessageBox>
#include <QTimer>

#include <memory>
#include <vector>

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

private:
  QTimer poll_;
};

// A freshly built main window, shown and exposed, installed as Form1.
std::unique_ptr<TForm1> ShowNewForm1();

// The window's pixels as they are painted now.
QImage RenderForm(QWidget &form);
