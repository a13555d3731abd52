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
