#include "shell/application_title.h"

#include "shell/application_object.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

namespace {
struct TitleCase {
  const char *path;
  char separator;
  const char *title;
};

TEST(ApplicationTitle, FromExecutablePath) {
  const TitleCase cases[] = {
      {"C:\\Tools\\CHARGE.EXE", '\\', "Charge"},
      {"D:\\x\\charge.time.exe", '\\', "charge"},
      {"C:\\Apps\\MyCalc.exe", '\\', "Mycalc"},
      {"/usr/bin/charge", '/', "charge"}, // the first character keeps its case
      {"/usr/bin/Charge", '/', "Charge"},
      {"/opt/tools/MyCalc", '/', "Mycalc"},
      {"/home/me/.local/bin/CHARGE.bin", '/', "Charge"},
      {"CHARGE", '/', "Charge"},                // no separator: the whole path is the name
      {"/dir.with.dots/CHARGE", '/', "Charge"}, // only the file name is cut at a full stop
      {"C:\\Tools\\CHARGE.EXE", '/',
       "C:\\tools\\charge"},     // another platform's separator is a character
      {"/tmp/.hidden", '/', ""}, // nothing before the first full stop
      {"/tmp/ЗАРЯД", '/', "Заряд"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(DeriveApplicationTitle(QString::fromUtf8(c.path), QChar::fromLatin1(c.separator)),
              QString::fromUtf8(c.title));
  }
}

TEST(ApplicationTitle, KeepsAtMost255Characters) {
  const QString longName = QStringLiteral("/bin/") + QString(300, u'A');
  const QString title = DeriveApplicationTitle(longName, u'/');
  EXPECT_EQ(title.size(), 255);
  EXPECT_EQ(title, u'A' + QString(254, u'a'));
}

TEST(ApplicationTitle, TheRunningProgramIsTitledAfterItsExecutable) {
  const QString expected = DeriveApplicationTitle(
      QDir::toNativeSeparators(QCoreApplication::applicationFilePath()), QDir::separator());
  EXPECT_EQ(TApplication::Title(), expected);
  EXPECT_EQ(TApplication::Title(), QStringLiteral("window_tests"));
}
} // namespace
