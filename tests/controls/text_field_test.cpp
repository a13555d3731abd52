#include "controls/windowed_controls.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {
// A paste is taken up to the platform's usual field length: its beginning, never more.
TEST(TextField, HoldsAtMostTheUsualFieldLength) {
  QWidget owner;
  TEdit field(&owner, QStringLiteral("Field"), {0, 0, 97, 21});
  const QString fits(TEdit::kMaxTextLength, u'7');
  field.insert(fits);
  EXPECT_EQ(field.Text(), fits);
  field.selectAll();
  field.insert(QString(40000, u'7') + u'x');
  EXPECT_EQ(field.Text(), fits); // the beginning of the paste, cut at the field's length
}

// A character outside the Basic Multilingual Plane is two UTF-16 halves: what does not fit
// in a full field is cut between two characters, never inside one; and a half alone,
// however it arrives, is marked with U+FFFD, which survives every conversion ("?" would
// take its place in UTF-8).
TEST(TextField, HoldsWholeCharactersOnly) {
  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // U+1F600, two halves
  const QString highHalf(QChar(0xD83D));
  const QString lowHalf(QChar(0xDE00));
  const QString marked(QChar(0xFFFD));
  const QString full(TEdit::kMaxTextLength, u'a');
  const QString oneShort(TEdit::kMaxTextLength - 1, u'a');
  const QString twoShort(TEdit::kMaxTextLength - 2, u'a');
  const struct {
    const char *what;
    QString before;
    int cursor; // where the insertion goes; -1: at the end
    QString inserted;
    QString after;
  } cases[] = {
      {"one half of room: the character is left out", oneShort, -1, emoji, oneShort},
      {"room for both halves", twoShort, -1, emoji, twoShort + emoji},
      {"a paste cut after a whole character", twoShort, -1, u'b' + emoji + u'c', twoShort + u'b'},
      {"cut inside a character in the middle of the text", oneShort, 3, emoji + u'b', oneShort},
      {"a whole character typed into a full field", full, 5, emoji, full},
      {"a first half alone", QString(), -1, u'x' + highHalf + u'y', u'x' + marked + u'y'},
      {"a second half alone", QString(), -1, lowHalf + u'y', marked + u'y'},
      {"halves in the wrong order", QString(), -1, lowHalf + highHalf, marked + marked},
      {"a first half alone at the end of a short text", QStringLiteral("12"), -1, highHalf,
       QStringLiteral("12") + marked},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    QWidget owner;
    TEdit field(&owner, QStringLiteral("Field"), {0, 0, 97, 21});
    field.setText(c.before);
    field.setCursorPosition(c.cursor < 0 ? static_cast<int>(c.before.size()) : c.cursor);
    field.insert(c.inserted);
    EXPECT_EQ(field.Text().size(), c.after.size());
    EXPECT_EQ(field.Text().right(3).toStdU16String(), c.after.right(3).toStdU16String());
    EXPECT_TRUE(field.Text() == c.after);
    EXPECT_EQ(QString::fromUtf8(field.Text().toUtf8()), field.Text()) << "a conversion changed it";
  }
}

// A text set whole (as a screen reader sets it) longer than a field is cut the same way.
TEST(TextField, ATextSetWholeIsCutBetweenCharacters) {
  QWidget owner;
  TEdit field(&owner, QStringLiteral("Field"), {0, 0, 97, 21});
  const QString kept(TEdit::kMaxTextLength - 1, u'7');
  field.setText(kept + QString::fromUtf8("\xF0\x9F\x98\x80") + u'7');
  EXPECT_TRUE(field.Text() == kept);
}

// Undo history is bounded: after many long pastes the field still holds its text and
// cursor, the latest edits can be undone, and undoing them all reaches an earlier paste
// whole, never the empty start.
TEST(TextField, UndoHistoryStartsAfreshAfterManyEdits) {
  QWidget owner;
  TEdit field(&owner, QStringLiteral("Field"), {0, 0, 97, 21});
  const QString paste(5000, u'7');
  std::vector<QString> earlierTexts;
  for (int i = 0; i < 10; ++i) {
    field.selectAll();
    field.insert(paste + QString::number(i));
    earlierTexts.push_back(field.Text());
  }
  earlierTexts.pop_back();
  EXPECT_EQ(field.Text(), paste + QStringLiteral("9"));
  EXPECT_EQ(field.cursorPosition(), static_cast<int>(field.Text().size()));

  int undoSteps = 0;
  while (field.isUndoAvailable() && undoSteps < 100) { // bounded, should undo never end
    field.undo();
    ++undoSteps;
  }
  EXPECT_GT(undoSteps, 0) << "the history was started afresh at the latest edit";
  EXPECT_NE(std::find(earlierTexts.begin(), earlierTexts.end(), field.Text()), earlierTexts.end())
      << "undo ended at " << field.Text().size() << " characters";
}
} // namespace
