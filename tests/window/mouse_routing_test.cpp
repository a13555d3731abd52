// Where the mouse goes, on the calculator's own layout, with every event given to the
// top-level window as the platform gives it (never to a chosen control): which controls
// hear of it and with what Shift, who holds the capture, and where the window ends up.

#include "mainwindow/drag_state.h"
#include "test_support.h"
#include "tests/support/shift_letters.h"

#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
struct Gesture {
  const char *name;
  QPoint press; // window coordinates at the start
  Qt::MouseButton button;
  std::vector<QPoint> path; // moves with the button held, in the same coordinates
  // What the controls heard, in order: "Shape1.Down L", "Label7.Move R", "Label6.Click".
  std::vector<std::string> heard;
  const char *holderAfterPress; // nullptr: no capture
  QPoint windowMovedBy;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
  std::vector<QPoint> before = {}; // moves without a button before the pointer rests
};

// The panel 100,150; the ENG box's blank right part 268,64; the disabled NI-CD button
// 90,62; the close square's corner 392,32; Calculate's rim 130,205 and caption 200,225;
// the help labels 290,100 (capacity) and 290,125 (current); the see-through area 500,100.
const Gesture kGestures[] = {
    {"a left press on the panel drags the window and keeps the panel",
     {100, 150},
     Qt::LeftButton,
     {{120, 170}, {290, 100}, {-40, -60}},
     {"Shape1.Down L", "Shape1.Move L", "Shape1.Move L", "Shape1.Move L"},
     "Shape1",
     {-140, -210}},
    {"Shift and the left button: still a drag, Shift reported",
     {100, 150},
     Qt::LeftButton,
     {{110, 150}},
     {"Shape1.Down LS", "Shape1.Move L"},
     "Shape1",
     {10, 0},
     Qt::ShiftModifier},
    {"a left press in the blank part of a check box is the box's, moves over the panel too",
     {268, 64},
     Qt::LeftButton,
     {{200, 150}, {100, 150}},
     {},
     "CheckBox1",
     {0, 0}},
    {"a left press on the disabled radio button is the panel's",
     {90, 62},
     Qt::LeftButton,
     {{100, 72}},
     {"Shape1.Down L", "Shape1.Move L"},
     "Shape1",
     {10, 10}},
    {"a right press takes no capture: moves go where the pointer is",
     {100, 150},
     Qt::RightButton,
     {{290, 100}, {100, 150}, {268, 64}, {500, 100}},
     {"Shape1.Down R", "Label7.Move R", "Shape1.Move R"},
     nullptr,
     {0, 0}},
    {"a middle press on Calculate's rim takes no capture",
     {130, 205},
     Qt::MiddleButton,
     {{290, 125}},
     {"Shape4.Down M", "Label8.Move M"},
     nullptr,
     {0, 0}},
    {"the close square's corner outside its figure is the square's",
     {392, 32},
     Qt::RightButton,
     {},
     {"Shape2.Down R"},
     nullptr,
     {0, 0}},
    {"a left press on Calculate's caption clicks it on release over it",
     {200, 225},
     Qt::LeftButton,
     {{205, 226}},
     {"Label6.Down L", "Label6.Move L", "Label6.Click"},
     "Label6",
     {0, 0}},
    {"a left press on a help label keeps it, also outside the window",
     {290, 100},
     Qt::LeftButton,
     {{100, 150}, {-30, 500}},
     {"Label7.Down L", "Label7.Move L", "Label7.Move L"},
     "Label7",
     {0, 0}},
    {"a left press on a shown picture keeps it: the close square below is not pressed",
     {400, 40},
     Qt::LeftButton,
     {{100, 150}},
     {"Image1.Down L", "Image1.Move L"},
     "Image1",
     {0, 0},
     Qt::NoModifier,
     {{290, 125}}},
    {"a left press in a text field never reaches the panel",
     {200, 100},
     Qt::LeftButton,
     {{100, 150}, {60, 200}},
     {},
     "Edit1",
     {0, 0}},
    {"a left click in the blank part of a check box toggles it",
     {268, 64},
     Qt::LeftButton,
     {},
     {"CheckBox1.Click"},
     "CheckBox1",
     {0, 0}},
    // What follows a press there goes to the window below, never to this one.
    {"the see-through area is nobody's", {500, 100}, Qt::LeftButton, {}, {}, nullptr, {0, 0}},
};

class MouseRouting : public ::testing::Test {
protected:
  void SetUp() override {
    // Where a fresh window leaves the pointer: on the panel of a window at its place.
    screenCursor = QPoint(238, 299) + QPoint(100, 150);
    ScreenCursorPos = [this] { return screenCursor; };
    form = ShowNewForm1();
    window = form->windowHandle();
    for (QObject *child : form->children()) {
      if (auto *control = dynamic_cast<TGraphicControl *>(child)) {
        Listen(*control);
      }
    }
    for (TCheckBox *box : {form->CheckBox1, form->CheckBox2}) {
      box->OnClick = [this, box](QObject *) { Hear(box, "Click", {}); };
    }
    form->OnMouseMove = [this](QObject *, TShiftState shift, int, int) {
      Hear(form.get(), "Move", shift);
    };
  }
  void TearDown() override {
    ReleaseAllButtons(*form);
    ScreenCursorPos = [] { return QCursor::pos(); };
  }

  // Every handler still runs, except the close square's, which would end the test.
  void Listen(TGraphicControl &control) {
    auto moved = control.OnMouseMove;
    control.OnMouseMove = [this, moved](QObject *sender, TShiftState shift, int x, int y) {
      Hear(sender, "Move", shift);
      if (moved) {
        moved(sender, shift, x, y);
      }
    };
    auto pressed = control.OnMouseDown;
    const bool closes = &control == form->Shape2;
    control.OnMouseDown = [this, pressed, closes](QObject *sender, TMouseButton button,
                                                  TShiftState shift, int x, int y) {
      Hear(sender, "Down", shift);
      if (pressed && !closes) {
        pressed(sender, button, shift, x, y);
      }
    };
    if (dynamic_cast<TLabel *>(&control)) { // only labels have clicks in this window
      auto clicked = control.OnClick;
      control.OnClick = [this, clicked](QObject *sender) {
        Hear(sender, "Click", {});
        if (clicked) {
          clicked(sender);
        }
      };
    }
  }
  void Hear(QObject *sender, const char *what, TShiftState shift) {
    std::string entry = sender->objectName().toStdString() + "." + what;
    const std::string letters = Letters(shift);
    if (!letters.empty()) {
      entry += " " + letters;
    }
    heard.push_back(entry);
  }

  // The pointer at a point given in the window's coordinates as they were when the gesture
  // began; the window may have moved since.
  QPoint Local(QPoint startCoordinates) {
    screenCursor = start + startCoordinates;
    return screenCursor - form->pos();
  }

  std::unique_ptr<TForm1> form;
  QWindow *window = nullptr;
  QPoint start;
  QPoint screenCursor;
  std::vector<std::string> heard;
};

TEST_F(MouseRouting, EachGestureReachesWhatTheRulesSay) {
  for (const Gesture &g : kGestures) {
    SCOPED_TRACE(g.name);
    SetUp(); // a fresh window: at its place, pictures hidden, RUS checked
    start = form->pos();
    for (const QPoint &at : g.before) {
      QTest::mouseMove(window, Local(at));
    }
    // The pointer comes to rest on the press point past a tick, so a drag keeps its offset.
    QTest::mouseMove(window, Local(g.press + QPoint(1, 1)));
    QTest::mouseMove(window, Local(g.press));
    form->Timer1Timer(form->Timer1);
    heard.clear();

    QTest::mousePress(window, g.button, g.modifiers, Local(g.press));
    QWidget *holder = form->CaptureHolder();
    EXPECT_EQ(holder ? holder->objectName().toStdString() : std::string("none"),
              g.holderAfterPress ? g.holderAfterPress : "none");
    for (const QPoint &at : g.path) {
      QTest::mouseMove(window, Local(at));
    }
    const QPoint last = g.path.empty() ? g.press : g.path.back();
    QTest::mouseRelease(window, g.button, g.modifiers, Local(last));
    EXPECT_EQ(form->CaptureHolder(), nullptr);
    EXPECT_EQ(heard, g.heard);
    EXPECT_EQ(form->pos() - start, g.windowMovedBy);
    EXPECT_EQ(QPoint(form->Left(), form->Top()) - start, g.windowMovedBy);
  }
}

// Moves with no button over a check box reach neither the window nor the panel, so they
// leave the drag state alone; the panel's own moves still sample the cursor.
TEST_F(MouseRouting, HoveringACheckBoxSamplesNothing) {
  start = form->pos();
  QTest::mouseMove(window, Local({100, 150}));
  heard.clear();
  for (const QPoint at : {QPoint(225, 62), QPoint(268, 64), QPoint(292, 60)}) {
    QTest::mouseMove(window, Local(at));
  }
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(LastCursorPos, start + QPoint(100, 150));
}

// An error box raised by a press ends that press's capture: with the button still held,
// the pointer is routed by where it is again.
TEST_F(MouseRouting, AnErrorBoxEndsTheCaptureOfThePressThatRaisedIt) {
  start = form->pos();
  form->Edit1->setText(QStringLiteral("abc"));
  form->Edit2->setText(QStringLiteral("250"));
  ErrorBoxAnswerer answerer;
  QTest::mouseMove(window, Local({130, 205}));
  heard.clear();
  QTest::mousePress(window, Qt::LeftButton, {}, Local({130, 205}));
  ASSERT_EQ(answerer.boxes.size(), 1u);
  EXPECT_EQ(form->CaptureHolder(), nullptr);
  QTest::mouseMove(window, Local({290, 100}));
  EXPECT_TRUE(form->Image2->isVisible());
  EXPECT_EQ(heard, (std::vector<std::string>{"Shape4.Down L", "Label7.Move L"}));
}
} // namespace
