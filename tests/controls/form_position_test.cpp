#include "controls/form.h"

#include <QCoreApplication>
#include <QMoveEvent>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

// Readable failure messages for positions.
inline void PrintTo(const QPoint &point, std::ostream *out) {
  *out << "(" << point.x() << ", " << point.y() << ")";
}

namespace {
const FormDefinition kDefinition{.left = 238,
                                 .top = 299,
                                 .clientWidth = 707,
                                 .clientHeight = 369,
                                 .caption = "Form",
                                 .color = clFuchsia,
                                 .transparentColorValue = clFuchsia,
                                 .font = kWindowFont};

// The platform reports every move of the native window later, in order, as a window
// manager does: the form's own requests, and moves made past it (the window manager's,
// the user's through the desktop), which the test makes on the native window directly.
struct Step {
  enum Kind { SetLeft, SetTop, MovedByOthers, Deliver, Minimise, Restore } kind;
  QPoint value;    // SetLeft uses x, SetTop y
  QPoint expected; // Left and Top after the step
};

struct Case {
  const char *name;
  std::vector<Step> steps;
};

const Case kCases[] = {
    {"a position reads back at once and late reports of older requests change nothing",
     {{Step::SetLeft, {300, 0}, {300, 299}},
      {Step::SetTop, {0, 350}, {300, 350}},
      {Step::SetLeft, {310, 0}, {310, 350}},
      {Step::Deliver, {}, {310, 350}}}},
    {"someone else's move right after a drag is adopted",
     {{Step::SetLeft, {300, 0}, {300, 299}},
      {Step::SetTop, {0, 350}, {300, 350}},
      {Step::MovedByOthers, {360, 410}, {300, 350}},
      {Step::Deliver, {}, {360, 410}},
      {Step::SetTop, {0, 420}, {360, 420}},
      {Step::Deliver, {}, {360, 420}}}},
    {"someone else's move while our requests are still unanswered",
     {{Step::MovedByOthers, {500, 500}, {238, 299}},
      {Step::SetLeft, {300, 0}, {300, 299}},
      {Step::Deliver, {}, {300, 299}}}},
    // While minimised the platform answers no request; a move after the restore is
    // someone else's all the same.
    {"someone else's move while one of our requests is never answered",
     {{Step::Minimise, {}, {238, 299}},
      {Step::SetLeft, {300, 0}, {300, 299}},
      {Step::Deliver, {}, {300, 299}},
      {Step::Restore, {}, {300, 299}},
      {Step::MovedByOthers, {400, 450}, {300, 299}},
      {Step::Deliver, {}, {400, 450}}}},
    {"someone else's move to a place asked for and answered before",
     {{Step::SetLeft, {300, 0}, {300, 299}},
      {Step::Deliver, {}, {300, 299}},
      {Step::SetLeft, {310, 0}, {310, 299}},
      {Step::Deliver, {}, {310, 299}},
      {Step::MovedByOthers, {300, 299}, {310, 299}},
      {Step::Deliver, {}, {300, 299}},
      {Step::SetLeft, {310, 0}, {310, 299}},
      {Step::Deliver, {}, {310, 299}}}},
    {"a setting that changes nothing asks nothing",
     {{Step::SetLeft, {238, 0}, {238, 299}},
      {Step::SetTop, {0, 299}, {238, 299}},
      {Step::Deliver, {}, {238, 299}}}},
};

TEST(FormPosition, FollowsItsRequestsAndAdoptsEveryOtherMove) {
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.name);
    TForm form(kDefinition);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QCoreApplication::processEvents();
    int index = 0;
    for (const Step &step : c.steps) {
      switch (step.kind) {
      case Step::SetLeft: form.SetLeft(step.value.x()); break;
      case Step::SetTop: form.SetTop(step.value.y()); break;
      case Step::MovedByOthers: form.windowHandle()->setPosition(step.value); break;
      case Step::Deliver: QCoreApplication::processEvents(); break;
      case Step::Minimise: form.showMinimized(); break;
      case Step::Restore: form.showNormal(); break;
      }
      EXPECT_EQ(QPoint(form.Left(), form.Top()), step.expected) << "after step " << index;
      ++index;
    }
  }
}

// The form never asks again for a position a report brought it to, and never asks for
// anything because of a report of its own request: the platform reports exactly the two
// moves made.
TEST(FormPosition, ReportsMakeNoRequests) {
  TForm form(kDefinition);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QCoreApplication::processEvents();
  struct Recorder : QObject {
    std::vector<QPoint> reported;
    bool eventFilter(QObject *, QEvent *event) override {
      if (event->type() == QEvent::Move) {
        reported.push_back(static_cast<QMoveEvent *>(event)->pos());
      }
      return false;
    }
  } recorder;
  form.windowHandle()->installEventFilter(&recorder);
  form.SetLeft(300);
  form.windowHandle()->setPosition(400, 400);
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(recorder.reported, (std::vector<QPoint>{QPoint(300, 299), QPoint(400, 400)}));
  EXPECT_EQ(QPoint(form.Left(), form.Top()), QPoint(400, 400));
}
} // namespace
