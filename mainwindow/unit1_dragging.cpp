// Moving the frameless window by its panel, closing and minimising it. The timer keeps
// the cursor's offset from the window's corner current; a move with the left button
// held puts the corner at the cursor minus that offset.

#include "app/end_process.h"
#include "mainwindow/drag_state.h"
#include "mainwindow/unit1.h"

#include <QCursor>

QPoint LastCursorPos{0, 0};
int DragOffsetX = 0;
int DragOffsetY = 0;
std::function<QPoint()> ScreenCursorPos = [] { return QCursor::pos(); };

void TForm1::FollowCursor(TShiftState Shift) {
  LastCursorPos = ScreenCursorPos();
  if (!Shift.Contains(TShiftFlag::ssLeft)) {
    return;
  }
  SetLeft(LastCursorPos.x() - DragOffsetX);
  SetTop(LastCursorPos.y() - DragOffsetY);
}

void TForm1::FormMouseMove(QObject *, TShiftState Shift, int, int) { FollowCursor(Shift); }

void TForm1::Shape1MouseMove(QObject *, TShiftState Shift, int, int) {
  Image1->SetVisible(false);
  Image2->SetVisible(false);
  FollowCursor(Shift);
}

void TForm1::Timer1Timer(QObject *) {
  DragOffsetX = LastCursorPos.x() - Left();
  DragOffsetY = LastCursorPos.y() - Top();
}

void TForm1::Shape2MouseDown(QObject *, TMouseButton, TShiftState, int, int) { EndProcess(1); }

void TForm1::Shape3MouseDown(QObject *, TMouseButton, TShiftState, int, int) {
  SetWindowState(TWindowState::wsMinimized);
}
