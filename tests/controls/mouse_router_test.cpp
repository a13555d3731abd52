// The mouse router's contract on a bare form (bare_form.h): where an event at a point goes,
// who holds the capture and for how long, and which control the pointer is over. Every
// event is given to the top-level window as the platform gives it, never to a chosen
// control, so Qt's own routing never gets a say.

#include "tests/controls/bare_form.h"
#include "tests/support/shift_letters.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {
std::string NameOf(const QObject *receiver) {
  return receiver ? receiver->objectName().toStdString() : std::string("nobody");
}

std::string Letters(Qt::MouseButtons buttons) {
  TShiftState shift;
  const std::pair<Qt::MouseButton, TShiftFlag> held[] = {{Qt::LeftButton, TShiftFlag::ssLeft},
                                                         {Qt::RightButton, TShiftFlag::ssRight},
                                                         {Qt::MiddleButton, TShiftFlag::ssMiddle}};
  for (const auto &[button, flag] : held) {
    if (buttons & button) {
      shift << flag;
    }
  }
  return Letters(shift);
}

// What one control heard: "Panel.Down L 140,130" (a self-drawn control's event, at its own
// coordinates), "Field.Press L" (a Qt event a standard control was given), "Box.Click".
std::string Entry(const QObject *receiver, const char *what, const std::string &letters = {},
                  const QPoint *at = nullptr) {
  std::string entry = NameOf(receiver) + "." + what;
  if (!letters.empty()) {
    entry += " " + letters;
  }
  if (at) {
    entry += " " + std::to_string(at->x()) + "," + std::to_string(at->y());
  }
  return entry;
}

class MouseRouterContract : public ::testing::Test {
protected:
  void SetUp() override {
    form = std::make_unique<BareForm>();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    window = form->windowHandle();
    recorder.test = this;
    form->installEventFilter(&recorder);
    for (QObject *child : form->children()) {
      child->installEventFilter(&recorder);
      if (auto *control = dynamic_cast<TGraphicControl *>(child)) {
        Listen(*control);
      }
    }
    form->OnMouseMove = [this](QObject *sender, TShiftState shift, int x, int y) {
      const QPoint at(x, y);
      Hear(Entry(sender, "Move", Letters(shift), &at));
    };
    for (TCheckBox *box : {form->Box, form->Keyed}) {
      box->OnClick = [this](QObject *sender) { Hear(Entry(sender, "Click")); };
    }
    // The pointer comes to rest on the form's own colour, whatever the test before left it:
    // Qt drops a move to where the pointer already is, so the second move always arrives.
    QTest::mouseMove(window, {294, 194});
    QTest::mouseMove(window, {295, 195});
    heard.clear();
  }

  void TearDown() override {
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
      if (QTestPrivate::qtestMouseButtons & button) {
        QTest::mouseRelease(window, button, {}, QPoint(1, 1));
      }
    }
  }

  void Listen(TGraphicControl &control) {
    control.OnMouseMove = [this](QObject *sender, TShiftState shift, int x, int y) {
      const QPoint at(x, y);
      Hear(Entry(sender, "Move", Letters(shift), &at));
    };
    control.OnMouseDown = [this](QObject *sender, TMouseButton, TShiftState shift, int x, int y) {
      const QPoint at(x, y);
      Hear(Entry(sender, "Down", Letters(shift), &at));
      if (onDown) {
        onDown();
      }
    };
    control.OnClick = [this](QObject *sender) { Hear(Entry(sender, "Click")); };
  }

  void Hear(const std::string &entry, bool hoverEntry = false) {
    if (hoverEntry == hearHoverOnly) {
      heard.push_back(entry);
    }
  }

  // The Qt mouse events the standard controls are given, and the enter and leave events
  // any control or the form is given.
  struct Recorder : QObject {
    MouseRouterContract *test = nullptr;
    bool eventFilter(QObject *watched, QEvent *event) override {
      const bool standard =
          watched != test->form.get() && !dynamic_cast<TGraphicControl *>(watched);
      switch (event->type()) {
      case QEvent::MouseButtonPress: HearMouse(watched, "Press", event, standard); break;
      case QEvent::MouseButtonRelease: HearMouse(watched, "Release", event, standard); break;
      case QEvent::MouseMove: HearMouse(watched, "Move", event, standard); break;
      case QEvent::MouseButtonDblClick: HearMouse(watched, "DoubleClick", event, standard); break;
      case QEvent::Enter: test->Hear(Entry(watched, "Enter"), true); break;
      case QEvent::Leave: test->Hear(Entry(watched, "Leave"), true); break;
      default: break;
      }
      return false;
    }
    void HearMouse(QObject *watched, const char *what, QEvent *event, bool standard) {
      if (standard) {
        test->Hear(Entry(watched, what, Letters(static_cast<QMouseEvent *>(event)->buttons())));
      }
    }
  };

  std::unique_ptr<BareForm> form;
  QWindow *window = nullptr;
  std::vector<std::string> heard;
  bool hearHoverOnly = false; // enter and leave alone, or everything else
  Recorder recorder;
  std::function<void()> onDown; // run inside every self-drawn control's press handler
};

// Points of the bare form and who an event there reaches when nothing holds the capture.
TEST_F(MouseRouterContract, EachPointGoesWhereTheRoutingStepsSay) {
  const struct {
    const char *why;
    QPoint at;
    const char *receiver; // "nobody": the event belongs to what lies below the window
  } cases[] = {
      {"the panel", {150, 140}, "Panel"},
      {"the panel's corner outside its rounded figure: the rectangle counts", {11, 11}, "Panel"},
      {"a text field on the panel", {50, 40}, "Field"},
      {"a check box's indicator", {23, 68}, "Box"},
      {"a check box's blank part, under a shape made after it", {110, 70}, "Box"},
      {"the later shape beside the check box", {150, 70}, "Cover"},
      {"a disabled radio button: the panel below takes it", {30, 93}, "Panel"},
      {"an earlier shape where a later one does not reach", {40, 130}, "Lower"},
      {"where two shapes overlap, the later", {85, 130}, "Upper"},
      {"a circle's square outside the circle, over the earlier shape", {76, 116}, "Upper"},
      {"a label under a hidden shape", {132, 22}, "Tag"},
      {"the hidden shape's rectangle beside the label: the panel", {126, 16}, "Panel"},
      {"the key colour inside a shape's outline", {230, 50}, "nobody"},
      {"that shape's outline", {200, 50}, "Hole"},
      {"that shape's corner outside its figure, on the form's colour", {201, 21}, "Hole"},
      {"a check box's indicator on the key colour", {204, 98}, "Keyed"},
      {"that check box's blank part, which shows the key colour", {285, 98}, "nobody"},
      {"a disabled shape: the form itself", {220, 140}, "Form"},
      {"the form's own colour, no control there", {280, 180}, "Form"},
      {"beyond the form's left edge", {-5, 50}, "nobody"},
      {"beyond its bottom edge", {50, 200}, "nobody"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(NameOf(form->ControlAt(c.at)), c.receiver)
        << c.why << " at " << c.at.x() << "," << c.at.y();
  }
}

// What the router decides follows the controls' state as it is now.
TEST_F(MouseRouterContract, ControlsHiddenShownOrDisabledLaterAreRoutedAsTheyAreNow) {
  form->Field->setEnabled(false);
  EXPECT_EQ(NameOf(form->ControlAt({50, 40})), "Panel");
  form->Hidden->SetVisible(true);
  EXPECT_EQ(NameOf(form->ControlAt({132, 22})), "Hidden");
  form->Lower->setEnabled(false);
  EXPECT_EQ(NameOf(form->ControlAt({40, 130})), "Panel");
  form->Tag->SetVisible(false);
  form->Hidden->SetVisible(false);
  EXPECT_EQ(NameOf(form->ControlAt({132, 22})), "Panel");
}

struct Gesture {
  const char *id; // the case's name in the test list
  const char *name;
  QPoint press;
  Qt::MouseButton button;
  std::vector<QPoint> path; // moves with the button held; released at the last point
  const char *holderAfterPress;
  std::vector<std::string> heard;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

void PrintTo(const Gesture &gesture, std::ostream *out) { *out << gesture.name; }

// The panel at 150,140; the text field 50,40; the check box's blank part under Cover
// 110,70; the label 132,22; the key colour 230,50; the form's own colour 280,180.
const Gesture kGestures[] = {
    {"LeftPressOnAShapeCapturesUntilTheRelease",
     "a left press on a self-drawn control keeps every event until the release",
     {150, 140},
     Qt::LeftButton,
     {{50, 40}, {110, 70}, {230, 50}, {-30, 150}, {160, 150}},
     "Panel",
     {"Panel.Down L 140,130", "Panel.Move L 40,30", "Panel.Move L 100,60", "Panel.Move L 220,40",
      "Panel.Move L -40,140", "Panel.Move L 150,140", "Panel.Click"}},
    {"LeftPressOnALabelReleasedOffItIsNoClick",
     "a left press on a label released off it is no click",
     {132, 22},
     Qt::LeftButton,
     {{150, 140}},
     "Tag",
     {"Tag.Down L 2,2", "Tag.Move L 20,120"}},
    {"RightPressTakesNoCapture",
     "a right press takes no capture: moves go where the pointer is",
     {150, 140},
     Qt::RightButton,
     {{50, 40}, {132, 22}, {230, 50}, {280, 180}},
     nullptr,
     {"Panel.Down R 140,130", "Field.Move R", "Tag.Move R 2,2", "Form.Move R 280,180"}},
    {"MiddlePressTakesNoCapture",
     "a middle press with Shift takes no capture either",
     {76, 116},
     Qt::MiddleButton,
     {{40, 130}},
     nullptr,
     {"Upper.Down MS 1,1", "Lower.Move M 10,20"},
     Qt::ShiftModifier},
    {"LeftPressOnTheFormCaptures",
     "a left press on the form's own colour gives the form the capture",
     {280, 180},
     Qt::LeftButton,
     {{150, 140}},
     "Form",
     {"Form.Move L 150,140"}},
    {"TextFieldKeepsTheMouseUntilTheRelease",
     "a left press in a text field keeps the mouse with it until the release",
     {50, 40},
     Qt::LeftButton,
     {{150, 140}},
     "Field",
     {"Field.Press L", "Field.Move L", "Field.Release"}},
    {"CheckBoxBlankPartUnderALaterShape",
     "a left click in a check box's blank part, under a later shape, is the box's",
     {110, 70},
     Qt::LeftButton,
     {},
     "Box",
     {"Box.Press L", "Box.Release", "Box.Click"}},
    {"DisabledRadioButtonIsThePanels",
     "a left click on a disabled radio button is the panel's",
     {30, 93},
     Qt::LeftButton,
     {},
     "Panel",
     {"Panel.Down L 20,83", "Panel.Click"}},
    {"KeyColourReachesNothing",
     "a press where the key colour shows reaches nothing",
     {230, 50},
     Qt::LeftButton,
     {},
     nullptr,
     {}},
};

class MouseRouterGestures : public MouseRouterContract,
                            public ::testing::WithParamInterface<Gesture> {};

TEST_P(MouseRouterGestures, ReachWhatTheCaptureRulesSay) {
  const Gesture &g = GetParam();
  QTest::mouseMove(window, g.press);
  heard.clear();
  QTest::mousePress(window, g.button, g.modifiers, g.press);
  EXPECT_EQ(NameOf(form->CaptureHolder()), g.holderAfterPress ? g.holderAfterPress : "nobody");
  for (const QPoint &at : g.path) {
    QTest::mouseMove(window, at);
  }
  QTest::mouseRelease(window, g.button, g.modifiers, g.path.empty() ? g.press : g.path.back());
  EXPECT_EQ(form->CaptureHolder(), nullptr) << "the release ends every capture";
  EXPECT_EQ(heard, g.heard);
}

INSTANTIATE_TEST_SUITE_P(OnABareForm, MouseRouterGestures, ::testing::ValuesIn(kGestures),
                         [](const ::testing::TestParamInfo<Gesture> &instance) {
                           return std::string(instance.param.id);
                         });

// Qt's double-click: press, release, a second press flagged as the double-click's, the
// double-click event, release. A self-drawn control hears the second press as a press
// carrying ssDouble that arms no click, so a double-click clicks once; a standard control
// hears Qt's double-click event in its place, as Qt's own widgets expect.
TEST_F(MouseRouterContract, ADoubleClickIsOnePressFlaggedDoubleAfterTheFirst) {
  const struct {
    const char *what;
    QPoint at;
    std::vector<std::string> heard;
  } cases[] = {
      {"on a shape", {150, 140}, {"Panel.Down L 140,130", "Panel.Click", "Panel.Down LD 140,130"}},
      {"in a text field",
       {50, 40},
       {"Field.Press L", "Field.Release", "Field.DoubleClick L", "Field.Release"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    QTest::mouseMove(window, c.at);
    heard.clear();
    QTest::mouseDClick(window, Qt::LeftButton, {}, c.at);
    EXPECT_EQ(heard, c.heard);
    EXPECT_EQ(form->CaptureHolder(), nullptr);
  }
}

// A press of any button on a text field or check box gives it the keyboard focus, as Qt
// gives it to a control that takes the focus by clicking; a press anywhere else leaves the
// focus where it was.
TEST_F(MouseRouterContract, APressFocusesTheFieldOrBoxItReaches) {
  const struct {
    const char *what;
    QPoint at;
    Qt::MouseButton button;
    const char *focus;
  } cases[] = {
      {"a left press in the text field", {50, 40}, Qt::LeftButton, "Field"},
      {"a left press on a check box's indicator", {23, 68}, Qt::LeftButton, "Box"},
      {"a right press on a check box's blank part, under a later shape",
       {110, 70},
       Qt::RightButton,
       "Box"},
      {"a left press on a shape", {150, 140}, Qt::LeftButton, "Keyed"},
      {"a left press on a disabled radio button, the panel's", {30, 93}, Qt::LeftButton, "Keyed"},
      {"a left press on the form's own colour", {280, 180}, Qt::LeftButton, "Keyed"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    form->Keyed->setFocus();
    ASSERT_EQ(form->focusWidget(), form->Keyed);
    QTest::mouseMove(window, c.at);
    QTest::mousePress(window, c.button, {}, c.at);
    EXPECT_EQ(NameOf(form->focusWidget()), c.focus);
    QTest::mouseRelease(window, c.button, {}, c.at);
  }
}

// What an error report does to the press that raised it: the capture ends at once, and the
// pressed control does not get it back while the button stays down.
TEST_F(MouseRouterContract, CancellingTheCaptureRoutesTheHeldButtonByPosition) {
  onDown = [] { CancelMouseCapture(); };
  QTest::mouseMove(window, {150, 140});
  heard.clear();
  QTest::mousePress(window, Qt::LeftButton, {}, {150, 140});
  EXPECT_EQ(form->CaptureHolder(), nullptr);
  QTest::mouseMove(window, {160, 150});
  QTest::mouseMove(window, {132, 22});
  QTest::mouseRelease(window, Qt::LeftButton, {}, {132, 22});
  EXPECT_EQ(heard, (std::vector<std::string>{"Panel.Down L 140,130", "Panel.Move L 150,140",
                                             "Tag.Move L 2,2"}));
  // The next left press takes a capture as ever.
  onDown = nullptr;
  QTest::mousePress(window, Qt::LeftButton, {}, {160, 150});
  EXPECT_EQ(form->CaptureHolder(), form->Panel);
}

// The press after an error box starts afresh: Qt would pair it with the press before the
// box into a double-click, which raises no click.
TEST_F(MouseRouterContract, APressAfterACancelledCaptureIsAFirstPress) {
  int downs = 0;
  onDown = [&downs] {
    if (++downs == 1) {
      CancelMouseCapture();
    }
  };
  QTest::mouseMove(window, {150, 140});
  heard.clear();
  QTest::mouseDClick(window, Qt::LeftButton, {}, {150, 140});
  EXPECT_EQ(heard, (std::vector<std::string>{"Panel.Down L 140,130", "Panel.Click",
                                             "Panel.Down L 140,130", "Panel.Click"}));
  // Without a cancelled capture between them, the second press is a double-click's.
  onDown = nullptr;
  QTest::mouseMove(window, {160, 150});
  heard.clear();
  QTest::mouseDClick(window, Qt::LeftButton, {}, {160, 150});
  EXPECT_EQ(heard, (std::vector<std::string>{"Panel.Down L 150,140", "Panel.Click",
                                             "Panel.Down LD 150,140"}));
}

// A release can go elsewhere (a modal box, the window manager's own move took it): the
// first event that shows the left button up ends the capture.
TEST_F(MouseRouterContract, ACaptureNeverOutlivesTheLeftButton) {
  QTest::mousePress(window, Qt::LeftButton, {}, {150, 140});
  ASSERT_EQ(form->CaptureHolder(), form->Panel);
  heard.clear();
  const QPointF at(132, 22);
  QMouseEvent move(QEvent::MouseMove, at, window->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(window, &move);
  EXPECT_EQ(form->CaptureHolder(), nullptr);
  EXPECT_EQ(heard, std::vector<std::string>{"Tag.Move 2,2"});
}

// Enter and leave, and the window's pointer shape, follow the control events are routed
// to: by position without a capture, and not past the holder while one is held.
TEST_F(MouseRouterContract, HoverFollowsTheRoutedControl) {
  hearHoverOnly = true;
  const struct {
    QPoint at;
    std::vector<std::string> heard;
    Qt::CursorShape pointer;
  } moves[] = {
      {{150, 140}, {"Form.Leave", "Panel.Enter"}, Qt::ArrowCursor},
      {{160, 150}, {}, Qt::ArrowCursor},
      {{50, 40}, {"Panel.Leave", "Field.Enter"}, Qt::IBeamCursor},
      {{110, 70}, {"Field.Leave", "Box.Enter"}, Qt::ArrowCursor},
      {{30, 93}, {"Box.Leave", "Panel.Enter"}, Qt::ArrowCursor},
      {{230, 50}, {"Panel.Leave"}, Qt::ArrowCursor},
      {{280, 180}, {"Form.Enter"}, Qt::ArrowCursor},
      {{132, 22}, {"Form.Leave", "Tag.Enter"}, Qt::ArrowCursor},
  };
  for (const auto &m : moves) {
    SCOPED_TRACE(std::to_string(m.at.x()) + "," + std::to_string(m.at.y()));
    heard.clear();
    QTest::mouseMove(window, m.at);
    EXPECT_EQ(heard, m.heard);
    EXPECT_EQ(window->cursor().shape(), m.pointer);
  }

  // The holder keeps the hover through the capture; the release hands it on.
  QTest::mouseMove(window, {150, 140});
  QTest::mousePress(window, Qt::LeftButton, {}, {150, 140});
  heard.clear();
  QTest::mouseMove(window, {50, 40});
  QTest::mouseMove(window, {110, 70});
  EXPECT_EQ(heard, std::vector<std::string>{});
  EXPECT_TRUE(form->Panel->underMouse());
  QTest::mouseRelease(window, Qt::LeftButton, {}, {110, 70});
  EXPECT_EQ(heard, (std::vector<std::string>{"Panel.Leave", "Box.Enter"}));
  EXPECT_TRUE(form->Box->underMouse());
  EXPECT_FALSE(form->Panel->underMouse());

  // The pointer leaving the window leaves every control.
  heard.clear();
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(window, &leave);
  EXPECT_EQ(heard, std::vector<std::string>{"Box.Leave"});
  EXPECT_FALSE(form->Box->underMouse());
}
} // namespace
