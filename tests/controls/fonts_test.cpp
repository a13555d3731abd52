#include "controls/fonts.h"

#include <QFontInfo>
#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out) { *out << text.toStdString(); }

namespace {
// A stored face name becomes the face the machine has: itself where installed, else the
// first of its substitutes that is; the very face Qt's own substitution shows.
TEST(Fonts, AStoredFaceNameBecomesTheFaceTheMachineHas) {
  QFont::insertSubstitutions(QStringLiteral("Face Of Another Desktop"),
                             {QStringLiteral("No Such Face Either"),
                              QStringLiteral("Liberation Mono"),
                              QStringLiteral("Liberation Sans")});
  const struct {
    const char *stored;
    const char *asked;
  } cases[] = {{"MS Sans Serif", "Liberation Sans"},
               {"Face Of Another Desktop", "Liberation Mono"},
               {"Liberation Serif", "Liberation Serif"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.stored);
    const TFontDef stored{c.stored, 13, true};
    const QFont made = MakeFont(stored);
    EXPECT_EQ(made.family(), QString::fromLatin1(c.asked));
    EXPECT_EQ(made.pixelSize(), 13);
    EXPECT_TRUE(made.bold());

    QFont byQt(QString::fromLatin1(c.stored));
    byQt.setPixelSize(13);
    byQt.setBold(true);
    byQt.setStyleHint(QFont::SansSerif);
    EXPECT_EQ(QFontInfo(made).family(), QFontInfo(byQt).family());
    EXPECT_EQ(QFontInfo(made).styleName(), QFontInfo(byQt).styleName());
  }
}
} // namespace
