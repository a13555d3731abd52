// Moving the frameless window by its panel, closing and minimising it. The timer keeps
// the cursor's offset from the window's corner current; a move with the left button
// held puts the corner at the cursor minus that offset.

#include "mainwindow/drag_state.h"
#include "mainwindow/unit1.h"
#include "shell/end_process.h"

#include <QCursor>

QPoint LastCursorPos{0, 0};
int DragOffsetX = 0;
int DragOffsetY = 0;
std::function<QPoint()> ScreenCursorPos = [] { return QCursor::pos(); };

void TForm1::FollowCursor(TShiftState Shift) {
  const QPoint sampled = ScreenCursorPos();
  if (sampled != LastCursorPos) {
    LastCursorPos = sampled;
    Timer1->Wake();
  }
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

// Timer1Timer reads nothing but LastCursorPos, Left and Top, so once it has run, every
// tick until one of them changes would write the same offsets again. The timer sleeps
// through those ticks, and a change wakes it to tick when it would have ticked anyway:
// every drag comes out as with a timer that never rests, and a window left alone wakes
// the processor for nothing.
void TForm1::LetTimer1SleepWhileNothingMoves() {
  Timer1->SleepAfterEachTick();
  OnPositionChange = [this](QObject *) { Timer1->Wake(); };
}

void TForm1::Shape2MouseDown(QObject *, TMouseButton, TShiftState, int, int) { EndProcess(1); }

void TForm1::Shape3MouseDown(QObject *, TMouseButton, TShiftState, int, int) {
  SetWindowState(TWindowState::wsMinimized);
}
