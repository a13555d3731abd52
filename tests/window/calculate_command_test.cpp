/*
 * Tests the Calculate command of TForm1 end to end by typing or pasting into Edit1 and Edit2,
 * pressing Label6 or the Shape4 rim, and checking the Label4 and Label9 captions. Each check sets
 * up an ErrorBoxAnswerer before the press, so every error box raised during the run is recorded
 * and answered. The tables cover parsing and arithmetic failures, what stays on screen between
 * runs, which mouse gestures start a run, and how a pasted text is cut at TEdit::kMaxTextLength.
 */
#include "test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Types both fields as a user would and clicks the Calculate caption.
void TypeAndCalculate(TForm1 &form, const char *capacity, const char *current) {
  // Clearing first makes the typed text replace rather than extend whatever an earlier call on the
  // same form left behind.
  form.Edit1->clear();
  form.Edit2->clear();
  QTest::keyClicks(form.Edit1, QString::fromUtf8(capacity));
  QTest::keyClicks(form.Edit2, QString::fromUtf8(current));
  // The click is given an explicit point inside Label6 so that it lands on the label itself.
  QTest::mouseClick(form.Label6, Qt::LeftButton, {}, QPoint(10, 10));
}

constexpr QPoint kShape4Rim{5, 28}; // left of the caption, inside the blue control

// One input pair and what it must produce; "H" and "M" are the captions a fresh form shows, so
// expecting them means the run left both labels untouched.
struct Outcome {
  const char *capacity;
  const char *current;
  const char *hours;   // Label4 afterwards
  const char *minutes; // Label9 afterwards
  const char *box;     // text of the error box, or nullptr
};

TEST(CalculateCommand, OutcomeOfEachKindOfInput) {
  // The rows show the rules: an empty field writes "ERROR" to Label4 without a box, while bad text
  // or failed arithmetic raises one box and leaves both labels alone. Edit2's error wins when both
  // are bad: "abc"/"1e39" reports overflow and "1e39"/"abc" quotes 'abc'. Surrounding spaces and a
  // leading '+' are accepted, so " 1100 "/"+250" matches "1100"/"250".
  const Outcome outcomes[] = {
      {"", "", "ERROR", "M", nullptr},
      {"1100", "", "ERROR", "M", nullptr},
      {"", "250", "ERROR", "M", nullptr},
      {" ", "250", "H", "M", "' ' is not a valid floating point value."},
      {"abc", "xyz", "H", "M", "'xyz' is not a valid floating point value."},
      {"abc", "1e39", "H", "M", "Floating point overflow."},
      {"1e39", "abc", "H", "M", "'abc' is not a valid floating point value."},
      {"1100 mAh", "250", "H", "M", "'1100 mAh' is not a valid floating point value."},
      {"1e500", "250", "H", "M", "Floating point overflow."},
      {"1e5000", "250", "H", "M", "'1e5000' is not a valid floating point value."},
      {"5", "0", "H", "M", "Floating point division by zero."},
      {"0", "0", "H", "M", "Invalid floating point operation."},
      {"1100", "250", "6", "9", nullptr},
      {"1000", "350", "3", "60", nullptr},
      {"0.5", "0.1", "6", "60", nullptr},
      {"-100", "250", "0", "-33", nullptr},
      {" 1100 ", "+250", "6", "9", nullptr},
      {"1e30", "1e-5", "1.40000005643343E35", "0", nullptr},
  };
  // Each row gets its own answerer and form so that neither a box nor a caption from one row can
  // reach the next.
  for (const Outcome &o : outcomes) {
    SCOPED_TRACE(std::string(o.capacity) + " / " + o.current);
    ErrorBoxAnswerer answerer;
    auto form = ShowNewForm1();
    TypeAndCalculate(*form, o.capacity, o.current);
    EXPECT_EQ(form->Label4->Caption(), QString::fromUtf8(o.hours));
    EXPECT_EQ(form->Label9->Caption(), QString::fromUtf8(o.minutes));
    if (o.box) {
      // Asserting the count first keeps front() from being read on an empty list.
      ASSERT_EQ(answerer.boxes.size(), 1u);
      EXPECT_EQ(answerer.boxes.front().text, QString::fromUtf8(o.box));
    } else {
      EXPECT_TRUE(answerer.boxes.empty());
    }
  }
}

// After the 6/9 run, the "abc" run raises the only box and changes nothing; the empty field then
// writes "ERROR" to Label4 alone, so Label9 keeps "9".
TEST(CalculateCommand, ResultsStayUntilTheNextRunAndErrorsChangeNothing) {
  ErrorBoxAnswerer answerer;
  auto form = ShowNewForm1();
  TypeAndCalculate(*form, "1100", "250");
  TypeAndCalculate(*form, "1100", "abc");
  EXPECT_EQ(form->Label4->Caption(), QStringLiteral("6"));
  EXPECT_EQ(form->Label9->Caption(), QStringLiteral("9"));
  TypeAndCalculate(*form, "1100", "");
  EXPECT_EQ(form->Label4->Caption(), QStringLiteral("ERROR"));
  EXPECT_EQ(form->Label9->Caption(), QStringLiteral("9"));
  EXPECT_EQ(answerer.boxes.size(), 1u);
}

// 0 ÷ 0 is an invalid operation every time, whatever ran before it.
TEST(CalculateCommand, ZeroByZeroIsAnErrorEveryTime) {
  ErrorBoxAnswerer answerer;
  auto form = ShowNewForm1();
  // One form is reused for the whole sequence, so a failing step expects the captions of the last
  // good run, "6" and "9", rather than "H" and "M".
  const Outcome sequence[] = {
      {"0", "0", "H", "M", "Invalid floating point operation."},
      {"1100", "250", "6", "9", nullptr},
      {"0", "0", "6", "9", "Invalid floating point operation."},
      {"5", "0", "6", "9", "Floating point division by zero."},
      {"0", "0", "6", "9", "Invalid floating point operation."},
  };
  for (const Outcome &step : sequence) {
    SCOPED_TRACE(std::string(step.capacity) + " / " + step.current);
    // The list is emptied before each step so that the count below belongs to that step alone.
    answerer.boxes.clear();
    TypeAndCalculate(*form, step.capacity, step.current);
    EXPECT_EQ(form->Label4->Caption(), QString::fromUtf8(step.hours));
    EXPECT_EQ(form->Label9->Caption(), QString::fromUtf8(step.minutes));
    ASSERT_EQ(answerer.boxes.size(), step.box ? 1u : 0u);
    if (step.box) {
      EXPECT_EQ(answerer.boxes.front().text, QString::fromUtf8(step.box));
    }
  }
}

// Counting runs by the error boxes they raise: 5 ÷ 0 fails on every run.
TEST(CalculateCommand, WhichPressesRunTheCommand) {
  // The rows show that the caption runs only on a completed left click, while a press of any
  // button on the rim runs at once.
  const struct {
    const char *gesture;
    std::function<void(TForm1 &)> perform;
    std::size_t runs;
  } gestures[] = {
      {"left click on the caption", [](TForm1 &f) { QTest::mouseClick(f.Label6, Qt::LeftButton); },
       1},
      {"right click on the caption",
       [](TForm1 &f) { QTest::mouseClick(f.Label6, Qt::RightButton); }, 0},
      {"middle click on the caption",
       [](TForm1 &f) { QTest::mouseClick(f.Label6, Qt::MiddleButton); }, 0},
      // The first click's box is answered before the second press, which then is a click
      // of its own rather than the second half of a double-click.
      {"double-click on the caption",
       [](TForm1 &f) { QTest::mouseDClick(f.Label6, Qt::LeftButton); }, 2},
      {"press on the caption, release elsewhere",
       [](TForm1 &f) {
         QTest::mousePress(f.Label6, Qt::LeftButton);
         // The release at (-30, -30) falls outside Label6, so press and release never make a click
         // on it.
         QTest::mouseRelease(f.Label6, Qt::LeftButton, {}, QPoint(-30, -30));
       },
       0},
      {"left press on the rim",
       [](TForm1 &f) { QTest::mousePress(f.Shape4, Qt::LeftButton, {}, kShape4Rim); }, 1},
      {"right press on the rim",
       [](TForm1 &f) { QTest::mousePress(f.Shape4, Qt::RightButton, {}, kShape4Rim); }, 1},
      {"middle press on the rim",
       [](TForm1 &f) { QTest::mousePress(f.Shape4, Qt::MiddleButton, {}, kShape4Rim); }, 1},
      {"double-click on the rim",
       [](TForm1 &f) { QTest::mouseDClick(f.Shape4, Qt::LeftButton, {}, kShape4Rim); }, 2},
  };
  for (const auto &g : gestures) {
    SCOPED_TRACE(g.gesture);
    ErrorBoxAnswerer answerer;
    auto form = ShowNewForm1();
    // setText is used because only the gesture is under test here, not the typing.
    form->Edit1->setText(QStringLiteral("5"));
    form->Edit2->setText(QStringLiteral("0"));
    g.perform(*form);
    // No button is left held when the row ends, whatever the gesture pressed.
    ReleaseAllButtons(*form);
    EXPECT_EQ(answerer.boxes.size(), g.runs);
  }
}
} // namespace

namespace {
// A field holds as much as the platform's fields usually do; a longer paste keeps its
// beginning, up to the last whole character that fits, and the error quotes all that the
// field holds, a half of a character alone marked with U+FFFD (never a "?").
TEST(CalculateCommand, AFieldHoldsTheUsualFieldLengthAndTheErrorQuotesItWhole) {
  ErrorBoxAnswerer answerer;
  auto form = ShowNewForm1();
  form->Edit1->setText(QStringLiteral("1"));
  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // U+1F600, two halves
  // xs(n) is exactly n UTF-16 units and never a valid number; for example, xs(5) is "1exxx".
  const auto xs = [](int length) { return QStringLiteral("1e") + QString(length - 2, u'x'); };
  const struct {
    const char *what;
    QString pasted;
    QString held;
  } cases[] = {
      {"just fits", xs(TEdit::kMaxTextLength), xs(TEdit::kMaxTextLength)},
      {"one too many", xs(TEdit::kMaxTextLength + 1), xs(TEdit::kMaxTextLength)},
      {"a megabyte", xs(1 << 20), xs(TEdit::kMaxTextLength)},
      {"a character with room for one half of it", xs(TEdit::kMaxTextLength - 1) + emoji,
       xs(TEdit::kMaxTextLength - 1)},
      {"a character that just fits", xs(TEdit::kMaxTextLength - 2) + emoji,
       xs(TEdit::kMaxTextLength - 2) + emoji},
      {"a half alone", QStringLiteral("1e") + QChar(0xDE00), QStringLiteral("1e") + QChar(0xFFFD)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // The text goes through the clipboard and paste(), with everything selected first, so that it
    // replaces the field's whole content the way a user's paste would.
    QApplication::clipboard()->setText(c.pasted);
    form->Edit2->setFocus();
    form->Edit2->selectAll();
    form->Edit2->paste();
    EXPECT_EQ(form->Edit2->Text(), c.held);
    answerer.boxes.clear();
    // Edit1 holds the valid "1", so the only box quotes what Edit2 kept.
    QTest::mouseClick(form->Label6, Qt::LeftButton);
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes.front().text,
              u'\'' + c.held + QStringLiteral("' is not a valid floating point value."));
  }
}
} // namespace
