#include "shell/report_error.h"

#include "calc/errors.h"
#include "calc/float_environment.h"
#include "shell/application_object.h"
#include "shell/control_marks.h"
#include "test_support.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <iterator>
#include <string_view>

namespace {
TEST(ErrorBoxText, FullStopAfterALetterDigitOrNonAscii) {
  const struct {
    const char *message;
    const char *shown;
  } cases[] = {
      {"abc", "abc."},   {"Floating point overflow", "Floating point overflow."},
      {"abc1", "abc1."}, {"abc.", "abc."},
      {"abc!", "abc!"},  {"abc)", "abc)"},
      {"abc ", "abc "},  {"abc-", "abc-"},
      {"abc,", "abc,"},  {"abc'", "abc'"},
      {"abc/", "abc/."}, // "/" lies just above "."
      {"", ""},          {"ёмкость", "ёмкость."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(ErrorBoxText(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown));
  }
}

TEST(ErrorBoxText, ControlAndFormatCharactersShowAsMarksInTheirPlaces) {
  using namespace std::string_view_literals; // a NUL must not end a text
  const struct {
    std::u16string_view text;
    std::u16string_view shown;
  } cases[] = {
      {u"ab\0cd"sv, u"ab\ufffdcd"sv},
      {u"\x01\x1b\x1f\x7f\r"sv, u"\ufffd\ufffd\ufffd\ufffd\ufffd"sv},
      {u"\u0085\u009f"sv, u"\ufffd\ufffd"sv},
      {u"a\nb\tc"sv, u"a\nb\tc"sv}, // a box shows line breaks and tabs
      // The direction of writing: marks, embeddings, overrides, isolates.
      {u"\u200e\u200f\u061c"sv, u"\ufffd\ufffd\ufffd"sv},
      {u"1\u202a2\u202b3\u202c4\u202d5\u202e6"sv, u"1\ufffd2\ufffd3\ufffd4\ufffd5\ufffd6"sv},
      {u"\u2066\u2067\u2068\u2069"sv, u"\ufffd\ufffd\ufffd\ufffd"sv},
      // Other invisible format characters: joiners, a byte-order mark, a soft hyphen, and
      // a language tag beyond the basic plane, one character in two code units.
      {u"a\u200db\u200cc\ufeffd\u00ade"sv, u"a\ufffdb\ufffdc\ufffdd\ufffde"sv},
      {u"1\U000E0001 2"sv, u"1\ufffd 2"sv},
      // A surrogate without its pair; a character beyond the basic plane that shows.
      {u"1\xd800"
       u"2"sv,
       u"1\ufffd2"sv},
      {u"1\U0001F50B2"sv, u"1\U0001F50B2"sv},
      // Letters of a script written right to left are no controls.
      {u"\u05e9\u05dc\u05d5\u05dd 12"sv, u"\u05e9\u05dc\u05d5\u05dd 12"sv},
      {u""sv, u""sv},
  };
  const auto asText = [](std::u16string_view units) {
    return QString(reinterpret_cast<const QChar *>(units.data()), std::ssize(units)); // as is
  };
  for (const auto &c : cases) {
    const QString text = asText(c.text);
    SCOPED_TRACE(text.toStdString());
    EXPECT_EQ(MarkControlCharacters(text), asText(c.shown));
  }
}

// Whatever direction of writing a quote sets, the box's own words read from left to right
// in their order: laid out as the box lays out its text, each of their characters lies to
// the right of the one before.
TEST(ReportError, NoQuotedTextTurnsTheBoxsOwnWordsAround) {
  const QString ownWords = QStringLiteral("' is not a valid floating point value.");
  const char16_t directionControls[] = {u'\u200e', u'\u200f', u'\u061c', u'\u202a',
                                        u'\u202b', u'\u202c', u'\u202d', u'\u202e',
                                        u'\u2066', u'\u2067', u'\u2068', u'\u2069'};
  ErrorBoxAnswerer answerer;
  QFont font;
  answerer.inspect = [&](QMessageBox &box) {
    auto *text = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(text, nullptr);
    font = text->font();
  };
  auto form = ShowNewForm1();
  form->Edit1->setText(QStringLiteral("1100"));
  for (const char16_t control : directionControls) {
    SCOPED_TRACE(QStringLiteral("U+%1").arg(control, 4, 16, QChar(u'0')).toStdString());
    form->Edit2->setText(QStringLiteral("12") + QChar(control) + QStringLiteral("34"));
    answerer.boxes.clear();
    QTest::mouseClick(form->Label6, Qt::LeftButton);
    ASSERT_EQ(answerer.boxes.size(), 1u);
    const QString shown = answerer.boxes.front().text;
    EXPECT_EQ(shown, QStringLiteral("'12\uFFFD34") + ownWords);

    QTextLayout layout(shown, font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    const int from = static_cast<int>(shown.indexOf(ownWords));
    ASSERT_GE(from, 0);
    for (int i = from; i < from + ownWords.size(); ++i) {
      EXPECT_LT(line.cursorToX(i), line.cursorToX(i + 1)) << "character " << i - from;
    }
  }
}

TEST(ReportError, ShowsAModalBoxWithTitleTextIconAndOneButton) {
  ErrorBoxAnswerer answerer;
  ReportError(calc::EConvertError("'abc' is not a valid floating point value"));
  ASSERT_EQ(answerer.boxes.size(), 1u);
  const SeenBox &box = answerer.boxes.front();
  EXPECT_EQ(box.title, TApplication::Title());
  EXPECT_EQ(box.text, QStringLiteral("'abc' is not a valid floating point value."));
  EXPECT_EQ(box.icon, QMessageBox::Critical);
  EXPECT_EQ(box.buttonCount, 1);
}

TEST(ReportError, EmptyMessageGivesAnEmptyBox) {
  ErrorBoxAnswerer answerer;
  ReportError(calc::Exception(""));
  ASSERT_EQ(answerer.boxes.size(), 1u);
  EXPECT_TRUE(answerer.boxes.front().text.isEmpty());
}

TEST(ReportError, PutsTheFloatingPointUnitBackToItsStartUpSetting) {
  ErrorBoxAnswerer answerer;
  std::fesetround(FE_UPWARD);
  std::feraiseexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID);
  ReportError(calc::EZeroDivide());
  EXPECT_EQ(std::fegetround(), FE_TONEAREST);
  // The box's own drawing may leave the silent inexact flag; the faults are gone.
  EXPECT_EQ(std::fetestexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID), 0);
}

TEST(ReportError, WindowKeepsWorkingAfterTheBox) {
  ErrorBoxAnswerer answerer;
  auto form = ShowNewForm1();
  form->Edit1->setText(QStringLiteral("1100"));
  form->Edit2->setText(QStringLiteral("abc"));
  form->Label6->OnClick(form->Label6);
  ASSERT_EQ(answerer.boxes.size(), 1u);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  form->Edit2->setText(QStringLiteral("250"));
  form->Label6->OnClick(form->Label6);
  EXPECT_EQ(form->Label4->Caption(), QStringLiteral("6"));
  EXPECT_EQ(form->Label9->Caption(), QStringLiteral("9"));
}
} // namespace

namespace {
// Error after error leaves nothing behind: the floating-point state is the start-up
// one each time a box is shown, and the window then calculates as before.
TEST(ReportError, TwentyErrorsInARowLeaveTheWindowWorking) {
  calc::ResetFloatingPointState();
  const calc::FloatingPointControls startUp = calc::CurrentFloatingPointControls();
  ErrorBoxAnswerer answerer;
  auto form = ShowNewForm1();
  const std::pair<const char *, const char *> failures[] = {
      {"1100", "abc"}, {"1e39", "250"}, {"5", "0"}, {"0", "0"}, {"1e5000", "1"}};
  for (std::size_t i = 0; i < 20; ++i) {
    const auto &[capacity, current] = failures[i % std::size(failures)];
    form->Edit1->setText(QString::fromUtf8(capacity));
    form->Edit2->setText(QString::fromUtf8(current));
    QTest::mouseClick(form->Label6, Qt::LeftButton);
    EXPECT_EQ(calc::CurrentFloatingPointControls(), startUp) << "after error " << i;
    EXPECT_EQ(std::fetestexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID), 0) << "after error " << i;
  }
  EXPECT_EQ(answerer.boxes.size(), 20u);
  form->Edit1->clear();
  form->Edit2->clear();
  QTest::keyClicks(form->Edit1, QStringLiteral("1100"));
  QTest::keyClicks(form->Edit2, QStringLiteral("250"));
  QTest::mouseClick(form->Label6, Qt::LeftButton);
  EXPECT_EQ(form->Label4->Caption(), QStringLiteral("6"));
  EXPECT_EQ(form->Label9->Caption(), QStringLiteral("9"));
  EXPECT_EQ(answerer.boxes.size(), 20u);
}
} // namespace

namespace {
// Pastes bytes into a field as a program that copied them as UTF-8 text offers them.
void Paste(QLineEdit &field, const QByteArray &utf8) {
  auto *data = new QMimeData;
  data->setData(QStringLiteral("text/plain;charset=utf-8"), utf8);
  QGuiApplication::clipboard()->setMimeData(data);
  field.clear();
  field.paste();
}

// Whatever a user pastes into a field, the box quotes it exactly, as plain text: a screen
// reader reads the very characters, the box stays on the screen, every line of the text
// fits its width or scrolls into view, and OK is in sight and taken by Return.
TEST(ReportError, QuotesAnyPastedTextExactlyInABoxOnTheScreen) {
  const struct {
    const char *what;
    QByteArray pasted;
    const char *quoted = nullptr; // as the box quotes it, when not exactly as pasted
  } cases[] = {
      {"markup", "<b>12</b>"},
      {"an entity", "a&lt;b"},
      {"a lone ampersand", "&"},
      {"a tag that loads a picture", "<img src=\"/etc/passwd\">"},
      {"right-to-left marks", "\u200F12\u202Eabc\u202C", "\uFFFD12\uFFFDabc\uFFFD"},
      {"a right-to-left script", "\u05E9\u05DC\u05D5\u05DD 12"},
      {"combining characters", "1e\u0301\u0301\u0301\u0308\u0308"},
      {"invalid UTF-8", "\xFF\xFE"
                        "12\xC3"},
      {"one character", "x"},
      {"400 characters without a break", QByteArray(400, 'x')},
      {"as many characters as a field holds, without a break",
       QByteArray(TEdit::kMaxTextLength, 'x')},
      {"as many characters as a field holds, in words",
       QByteArray("1100 mAh, ").repeated(TEdit::kMaxTextLength / 10)},
  };
  ErrorBoxAnswerer answerer;
  auto form = ShowNewForm1();
  form->Edit1->setText(QStringLiteral("1100"));
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Paste(*form->Edit2, c.pasted);
    const QString held = form->Edit2->text();
    ASSERT_EQ(held, QString::fromUtf8(c.pasted)); // a paste that is not UTF-8 holds U+FFFD
    const QString expected = QStringLiteral("'%1' is not a valid floating point value.")
                                 .arg(c.quoted ? QString::fromUtf8(c.quoted) : held);

    answerer.boxes.clear();
    answerer.inspect = [&](QMessageBox &box) {
      auto *text = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(QAccessible::queryAccessibleInterface(text)->text(QAccessible::Name), expected);

      EXPECT_TRUE(box.screen()->availableGeometry().contains(box.frameGeometry()))
          << box.frameGeometry().width() << "x" << box.frameGeometry().height();
      QAbstractButton *ok = box.button(QMessageBox::Ok);
      EXPECT_TRUE(ok->isVisible());
      EXPECT_TRUE(box.rect().contains(QRect(ok->mapTo(&box, QPoint()), ok->size())));

      // Lines no wider than the place they are shown in, and as many as the text needs
      // (at least its width without blanks over the width of a line).
      const QWidget *view = text->parentWidget();
      EXPECT_LE(text->width(), view->width());
      const QFontMetricsF metrics(text->font());
      const qreal ink = metrics.horizontalAdvance(QString(expected).remove(u' '));
      const int lines = static_cast<int>(std::floor(ink / text->width()));
      EXPECT_GE(text->height(), lines * metrics.height());
      if (text->height() > view->height()) {
        const auto *scroll = box.findChild<QScrollArea *>();
        ASSERT_NE(scroll, nullptr);
        EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
        EXPECT_EQ(scroll->verticalScrollBar()->maximum(), text->height() - view->height());
      }

      QTest::keyClick(box.focusWidget() ? box.focusWidget() : &box, Qt::Key_Return);
      EXPECT_FALSE(box.isVisible()) << "Return did not answer the box";
    };
    QTest::mouseClick(form->Label6, Qt::LeftButton);
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes.front().text, expected);
  }
}

// A NUL pasted into a field stays in the field, and the box quotes the whole text with a
// mark where the NUL is, for the eye and for a screen reader.
TEST(ReportError, QuotesAPastedNulWholeWithAMarkInItsPlace) {
  ErrorBoxAnswerer answerer;
  auto form = ShowNewForm1();
  form->Edit1->setText(QStringLiteral("1100"));
  Paste(*form->Edit2, QByteArray("ab\0cd\x1b", 6));
  ASSERT_EQ(form->Edit2->text().size(), 6);
  const QString expected =
      QString::fromUtf8("'ab\ufffdcd\ufffd' is not a valid floating point value.");
  answerer.inspect = [&](QMessageBox &box) {
    auto *text = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(text)->text(QAccessible::Name), expected);
  };
  QTest::mouseClick(form->Label6, Qt::LeftButton);
  ASSERT_EQ(answerer.boxes.size(), 1u);
  EXPECT_EQ(answerer.boxes.front().text, expected);
}
} // namespace
