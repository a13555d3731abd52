/*
 * Tests the drag arithmetic behind Shape1MouseMove and Timer1Timer through the shared globals
 * ScreenCursorPos, LastCursorPos and DragOffsetX/Y. A tick stores the offset as LastCursorPos
 * minus the window corner and then samples the cursor. Every move samples the cursor, and a move
 * with the left button held also puts the corner at the cursor minus the offset. The window starts
 * with its corner at (238, 299).
 */
#include "mainwindow/drag_state.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QMoveEvent>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {
// Drives the drag arithmetic with a cursor the test moves by hand.
class Dragging : public ::testing::Test {
protected:
  void SetUp() override {
    form = ShowNewForm1();
    ScreenCursorPos = [this] { return cursor; };
    // The globals outlive each form, so they are reset here to keep the tests independent.
    LastCursorPos = {0, 0}; // as at start-up
    DragOffsetX = DragOffsetY = 0;
  }
  void TearDown() override {
    // The real cursor source is put back so that later tests do not read this fixture's point.
    ScreenCursorPos = [] { return QCursor::pos(); };
  }
  void MoveOverPanel(QPoint screen, bool leftHeld) {
    cursor = screen;
    TShiftState shift;
    if (leftHeld) {
      shift << TShiftFlag::ssLeft;
    }
    // The event coordinates are zero because the position is taken from ScreenCursorPos, not from
    // the event.
    form->Shape1MouseMove(form->Shape1, shift, 0, 0);
  }
  void Tick() { form->Timer1Timer(form->Timer1); }
  QPoint WindowCorner() const { return {form->Left(), form->Top()}; }

  std::unique_ptr<TForm1> form;
  QPoint cursor;
};

TEST_F(Dragging, TheTickMeasuresTheCursorFromTheWindowCorner) {
  MoveOverPanel({300, 400}, false);
  Tick();
  // 300 - 238 = 62 and 400 - 299 = 101.
  EXPECT_EQ(DragOffsetX, 300 - 238);
  EXPECT_EQ(DragOffsetY, 400 - 299);
  EXPECT_EQ(LastCursorPos, QPoint(300, 400));
}

TEST_F(Dragging, WithoutTheLeftButtonAMoveOnlySamplesTheCursor) {
  Tick();
  for (TShiftFlag held : {TShiftFlag::ssRight, TShiftFlag::ssMiddle, TShiftFlag::ssShift}) {
    cursor = {900, 900};
    TShiftState shift;
    shift << held;
    form->Shape1MouseMove(form->Shape1, shift, 0, 0);
    EXPECT_EQ(WindowCorner(), QPoint(238, 299));
    EXPECT_EQ(LastCursorPos, QPoint(900, 900));
  }
}

TEST_F(Dragging, AfterARestThePointUnderTheCursorStaysFixed) {
  MoveOverPanel({300, 400}, false);
  Tick();
  const QPoint steps[] = {{310, 405}, {330, 380}, {250, 450}};
  for (const QPoint &at : steps) {
    MoveOverPanel(at, true);
    EXPECT_EQ(WindowCorner(), at - QPoint(62, 101));
    Tick(); // a tick mid-drag finds the same offset again
    EXPECT_EQ(DragOffsetX, 62);
    EXPECT_EQ(DragOffsetY, 101);
  }
}

TEST_F(Dragging, ADragSoonAfterAMoveFirstJumpsByTheTravelSinceTheTick) {
  MoveOverPanel({300, 400}, false);
  Tick();
  MoveOverPanel({310, 405}, false); // sampled, but no tick since
  MoveOverPanel({320, 410}, true);
  // The offset is still (62, 101), so the cursor at (320, 410) puts the corner at (258, 309).
  EXPECT_EQ(WindowCorner(), QPoint(238 + 20, 299 + 10));
}

TEST_F(Dragging, BeforeTheFirstTickTheCornerGoesToTheCursor) {
  // The offset is still zero, so the corner lands on the cursor itself.
  MoveOverPanel({500, 600}, true);
  EXPECT_EQ(WindowCorner(), QPoint(500, 600));
}

TEST_F(Dragging, NothingKeepsTheWindowOnTheScreen) {
  Tick(); // the cursor was last sampled at the origin
  MoveOverPanel({-1000, -2000}, true);
  // The tick saw the cursor at (0, 0), making the offset (-238, -299), so the corner goes to
  // (-762, -1701) unclamped.
  EXPECT_EQ(WindowCorner(), QPoint(-1000 - (0 - 238), -2000 - (0 - 299)));
}

// One move request per changed coordinate: first across, then down. The platform here
// answers each request with a report of its own, which the recorder hears.
TEST_F(Dragging, EachCoordinateIsItsOwnMoveRequest) {
  MoveOverPanel({300, 400}, false);
  Tick();
  // Moves left over from showing the window are processed before the recorder is installed, so
  // they are not counted.
  QCoreApplication::processEvents();
  std::vector<QPoint> requested;
  // Records every Move event on the window handle and returns false so the window still receives
  // it.
  struct Recorder : QObject {
    std::vector<QPoint> *positions;
    bool eventFilter(QObject *, QEvent *event) override {
      if (event->type() == QEvent::Move) {
        positions->push_back(static_cast<QMoveEvent *>(event)->pos());
      }
      return false;
    }
  } recorder;
  recorder.positions = &requested;
  form->windowHandle()->installEventFilter(&recorder);

  MoveOverPanel({310, 400}, true); // across only
  QCoreApplication::processEvents();
  EXPECT_EQ(requested, (std::vector<QPoint>{{248, 299}}));
  requested.clear();
  MoveOverPanel({320, 420}, true); // across and down
  QCoreApplication::processEvents();
  EXPECT_EQ(requested, (std::vector<QPoint>{{258, 299}, {258, 319}}));
  requested.clear();
  MoveOverPanel({320, 420}, true); // nowhere
  QCoreApplication::processEvents();
  EXPECT_TRUE(requested.empty());
  form->windowHandle()->removeEventFilter(&recorder);
}

TEST_F(Dragging, TheMinimiseControlMinimisesOnceAndAgainAfterARestore) {
  // A right click at the square's corner minimises as well, so neither the button nor the exact
  // spot matters.
  QTest::mouseClick(form->Shape3, Qt::RightButton, {}, QPoint(1, 1)); // corner outside the circle
  EXPECT_EQ(form->WindowState(), TWindowState::wsMinimized);
  EXPECT_TRUE(form->isMinimized());
  form->showNormal();
  QTRY_COMPARE(form->WindowState(), TWindowState::wsNormal);
  QTest::mouseClick(form->Shape3, Qt::LeftButton, {}, QPoint(12, 12));
  EXPECT_EQ(form->WindowState(), TWindowState::wsMinimized);
}
} // namespace
