#include "controls/label.h"

#include "controls/fonts.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {
TEST(LabelText, AmpersandsAreNotShown) {
  const struct {
    const char *caption;
    const char *shown;
  } cases[] = {
      {"Ni-Cd & Ni-Mh", "Ni-Cd  Ni-Mh"}, {"a&&b", "a&b"}, {"&File", "File"}, {"plain", "plain"}};
  for (const auto &c : cases) {
    EXPECT_EQ(TLabel::DisplayText(QString::fromUtf8(c.caption)), QString::fromUtf8(c.shown));
  }
}

// A label takes the size of its caption in its own font, keeps its corner as the caption
// changes, and measures an empty caption as one blank.
TEST(LabelSize, FollowsTheCaptionFromAFixedCorner) {
  QWidget owner;
  const TFontDef font{"MS Sans Serif", 19, false};
  TLabel label(&owner, QStringLiteral("Result"), QPoint(202, 162), clInfoBk, font,
               QStringLiteral("H"));
  const QFontMetrics metrics(label.font());
  const struct {
    const char *caption;
    const char *measured;
  } cases[] = {{"H", "H"}, {"ERROR", "ERROR"}, {"Ni-Cd & Ni-Mh", "Ni-Cd & Ni-Mh"}, {"", " "}};
  for (const auto &c : cases) {
    label.SetCaption(QString::fromUtf8(c.caption));
    EXPECT_EQ(label.pos(), QPoint(202, 162)) << c.caption;
    EXPECT_EQ(label.size(), metrics.size(Qt::TextShowMnemonic, QString::fromUtf8(c.measured)))
        << c.caption;
  }
  EXPECT_EQ(label.font().pixelSize(), 19);
}
} // namespace
