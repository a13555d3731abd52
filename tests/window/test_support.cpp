/*
 * Helpers for the window tests. ErrorBoxAnswerer polls every 5 ms for a visible modal message box,
 * records it, hands it to the optional inspect callback, then clicks OK. ShowNewForm1 resets the
 * drag globals, shows a new TForm1 as Form1, waits until it is exposed, releases any held buttons
 * and parks the pointer. RenderForm paints the form offscreen.
 */
#include "test_support.h"

#include "mainwindow/drag_state.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

ErrorBoxAnswerer::ErrorBoxAnswerer() {
  poll_.setInterval(5);
  QObject::connect(&poll_, &QTimer::timeout, [this] {
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) {
      return;
    }
    boxes.push_back(
        {box->windowTitle(), box->text(), box->icon(), static_cast<int>(box->buttons().size())});
    if (inspect) {
      inspect(*box);
    }
    // inspect may already have answered the box, so OK is clicked only while it is still shown.
    if (box->isVisible()) {
      box->button(QMessageBox::Ok)->click();
    }
  });
  poll_.start();
}

std::unique_ptr<TForm1> ShowNewForm1(TTimer::TimerSource &timers) {
  // Cleared so that drag state left by an earlier window does not carry into this one.
  LastCursorPos = {0, 0};
  DragOffsetX = DragOffsetY = 0;
  auto form = std::make_unique<TForm1>(timers);
  Form1 = form.get();
  form->show();
  form->activateWindow();
  if (!QTest::qWaitForWindowExposed(form.get())) {
    qWarning("window never exposed");
  }
  ReleaseAllButtons(*form);                       // an earlier test may have left a button held
  QTest::mouseMove(form.get(), QPoint(100, 150)); // the pointer rests on the panel
  return form;
}

void ReleaseAllButtons(QWidget &window) {
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
    // Only the buttons QTest records as held are released.
    if (QTestPrivate::qtestMouseButtons & button) {
      QTest::mouseRelease(&window, button);
    }
  }
}

QImage RenderForm(QWidget &form) {
  QImage image(form.size(), QImage::Format_RGB32);
  form.render(&image, QPoint(), QRegion(),
              QWidget::DrawWindowBackground | QWidget::DrawChildren | QWidget::IgnoreMask);
  return image;
}
