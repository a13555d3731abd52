#include "test_support.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {
QAccessibleInterface *Accessible(QObject *object) {
  return QAccessible::queryAccessibleInterface(object);
}

struct Expected {
  QWidget *control;
  QAccessible::Role role;
  const char *name;
};

// What the window last announced to screen readers: the text of its notification, which
// it shows to them (an event the offscreen platform does not pass on) after each
// announcement. Null before the first.
QString LastAnnounced(QWidget &window) {
  QAccessibleInterface *frame = Accessible(&window);
  for (int i = 0; i < frame->childCount(); ++i) {
    if (frame->child(i)->role() == QAccessible::Notification) {
      return frame->child(i)->text(QAccessible::Name);
    }
  }
  return {};
}

void ExpectReadAs(const std::vector<Expected> &controls) {
  for (const Expected &e : controls) {
    SCOPED_TRACE(e.control->objectName().toStdString());
    QAccessibleInterface *control = Accessible(e.control);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->role(), e.role);
    EXPECT_EQ(control->text(QAccessible::Name), QString::fromUtf8(e.name));
    if (!e.control->isVisible()) {
      continue;
    }
    // At its place on the screen (a check box reports its box and caption only).
    const QRect onScreen(e.control->mapToGlobal(QPoint(0, 0)), e.control->size());
    EXPECT_EQ(control->rect().topLeft(), onScreen.topLeft());
    EXPECT_TRUE(onScreen.contains(control->rect()));
  }
}

TEST(Accessibility, EveryControlReadsAsWhatItShows) {
  auto form = ShowNewForm1();
  ExpectReadAs({
      {form->Label5, QAccessible::StaticText, "Расчёт времени зарядки Ni-Cd  Ni-Mh"},
      {form->Label2, QAccessible::StaticText, "Ёмкость аккумов ma/h"},
      {form->Edit1, QAccessible::EditableText, "Ёмкость аккумов ma/h"},
      {form->Edit2, QAccessible::EditableText, "Ток зарядки ma/h"},
      {form->Label7, QAccessible::StaticText, "Что это?"},
      {form->Label4, QAccessible::StaticText, "H"},
      {form->Label9, QAccessible::StaticText, "M"},
      {form->Shape4, QAccessible::Button, "Расчитать"},
      {form->Shape2, QAccessible::Button, "Закрыть"},
      {form->Shape3, QAccessible::Button, "Свернуть"},
      {form->CheckBox1, QAccessible::CheckBox, "ENG"},
      {form->CheckBox2, QAccessible::CheckBox, "RUS"},
      {form->RadioButton1, QAccessible::RadioButton, "NI-CD"},
  });
  EXPECT_FALSE(Accessible(form->CheckBox1)->state().checked);
  EXPECT_TRUE(Accessible(form->CheckBox2)->state().checked);
  EXPECT_TRUE(Accessible(form->RadioButton1)->state().disabled);
}

TEST(Accessibility, NamesFollowTheLanguage) {
  auto form = ShowNewForm1();
  form->CheckBox1->SetChecked(true);
  ExpectReadAs({
      {form->Edit1, QAccessible::EditableText, "Battery capacity ma/h"},
      {form->Edit2, QAccessible::EditableText, "Charging rate ma/h"},
      {form->Shape4, QAccessible::Button, "Calculate"},
      {form->Shape2, QAccessible::Button, "Close"},
      {form->Shape3, QAccessible::Button, "Minimise"},
      {form->Image1, QAccessible::Graphic, "Where a charger states its current"},
  });
  form->CheckBox1->SetChecked(false); // both clear: the captions, and names, stay English
  EXPECT_EQ(Accessible(form->Shape2)->text(QAccessible::Name), QStringLiteral("Close"));
}

// Screen-reader users press the Calculate control through its action. (That each new
// result is announced is checked over AT-SPI on a real X server: the offscreen platform
// has no accessibility bridge to send events to.)
TEST(Accessibility, ThePressActionRunsTheCalculation) {
  auto form = ShowNewForm1();
  form->Edit1->setText(QStringLiteral("1100"));
  form->Edit2->setText(QStringLiteral("250"));
  QAccessibleActionInterface *actions = Accessible(form->Shape4)->actionInterface();
  ASSERT_NE(actions, nullptr);
  ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
  actions->doAction(QAccessibleActionInterface::pressAction());
  // The action answers at once; the calculation runs from the event loop right after.
  EXPECT_EQ(Accessible(form->Label4)->text(QAccessible::Name), QStringLiteral("H"));
  QCoreApplication::processEvents();
  EXPECT_EQ(Accessible(form->Label4)->text(QAccessible::Name), QStringLiteral("6"));
  EXPECT_EQ(Accessible(form->Label9)->text(QAccessible::Name), QStringLiteral("9"));
  EXPECT_TRUE(Accessible(form->Label6)->actionInterface() == nullptr ||
              Accessible(form->Label6)->actionInterface()->actionNames().isEmpty());
}

TEST(Accessibility, ThePressActionReportsErrorsLikeTheMouseDoes) {
  ErrorBoxAnswerer answerer;
  auto form = ShowNewForm1();
  form->Edit1->setText(QStringLiteral("5"));
  form->Edit2->setText(QStringLiteral("0"));
  Accessible(form->Shape4)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_TRUE(answerer.boxes.empty()); // the box never holds up the action's answer
  QCoreApplication::processEvents();
  ASSERT_EQ(answerer.boxes.size(), 1u);
  EXPECT_EQ(answerer.boxes.front().text, QStringLiteral("Floating point division by zero."));
}

// Readers introduce a window by its frame; Qt reads a plain widget as a filler.
TEST(Accessibility, TheWindowIsAFrameNamedByItsCaption) {
  auto form = ShowNewForm1();
  QAccessibleInterface *window = Accessible(form.get());
  EXPECT_EQ(window->role(), QAccessible::Window);
  EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("Расчёт времени зарядки"));
  // The panel and the controls are below it as before, one child each.
  QAccessibleInterface *panel = Accessible(form->Shape1);
  EXPECT_EQ(panel->parent(), window);
  EXPECT_EQ(window->child(window->indexOfChild(panel)), panel);
  EXPECT_EQ(window->childCount(), form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size());
  EXPECT_TRUE(LastAnnounced(*form).isNull());

  // Each switch is announced as well: Qt 6.4's name-change event leaves Orca 43 silent.
  const QString english = QStringLiteral("Charge time calculator Ni-Cd & Ni-Mh");
  const QString russian = QStringLiteral("Расчёт времени зарядки Ni-Cd & Ni-Mh");
  form->CheckBox1->SetChecked(true);
  EXPECT_EQ(window->text(QAccessible::Name), english);
  EXPECT_EQ(LastAnnounced(*form), english);
  form->CheckBox2->SetChecked(true);
  EXPECT_EQ(window->text(QAccessible::Name), russian);
  EXPECT_EQ(LastAnnounced(*form), russian);
  form->Edit1->setText(QStringLiteral("1"));
  form->Edit2->setText(QStringLiteral("1"));
  QTest::mouseClick(form->Label6, Qt::LeftButton, {}, QPoint(10, 10));
  form->CheckBox2->SetChecked(false); // writes no captions, so announces nothing
  EXPECT_EQ(LastAnnounced(*form), QStringLiteral("Время зарядки: 1 Час. 24 Мин."));
}

// The result line as it reads on the panel, after every run of the command. An error is
// left to its box, which readers speak themselves.
TEST(Accessibility, EachCalculationAnnouncesTheResultLine) {
  const struct {
    const char *capacity;
    const char *current;
    bool english;
    const char *announced; // nullptr: nothing
  } runs[] = {
      {"1100", "250", false, "Время зарядки: 6 Час. 9 Мин."},
      {"1100", "250", true, "Charge time: 6 H. 9 Min."},
      {"", "250", false, "Время зарядки: ERROR Час. M Мин."},
      {"abc", "250", false, nullptr},
  };
  for (const auto &run : runs) {
    SCOPED_TRACE(std::string(run.capacity) + " / " + run.current);
    ErrorBoxAnswerer answerer;
    auto form = ShowNewForm1();
    form->CheckBox1->SetChecked(run.english);
    form->Edit1->setText(QString::fromUtf8(run.capacity));
    form->Edit2->setText(QString::fromUtf8(run.current));
    const QString before = LastAnnounced(*form);
    QTest::mouseClick(form->Label6, Qt::LeftButton, {}, QPoint(10, 10));
    if (run.announced) {
      EXPECT_EQ(LastAnnounced(*form), QString::fromUtf8(run.announced));
    } else {
      EXPECT_EQ(LastAnnounced(*form), before);
      EXPECT_EQ(answerer.boxes.size(), 1u);
    }
  }
}

// The announcement belongs to the window for a screen reader, and shows nothing a reader
// would list as shown.
TEST(Accessibility, TheAnnouncementIsTheWindowsLastChildAndShowsNothing) {
  auto form = ShowNewForm1();
  QAccessibleInterface *window = Accessible(form.get());
  const int controls = window->childCount();
  form->Edit1->setText(QStringLiteral("1100"));
  form->Edit2->setText(QStringLiteral("250"));
  QTest::mouseClick(form->Label6, Qt::LeftButton, {}, QPoint(10, 10));
  ASSERT_EQ(window->childCount(), controls + 1);
  QAccessibleInterface *announcement = window->child(controls);
  ASSERT_NE(announcement, nullptr);
  EXPECT_EQ(announcement->role(), QAccessible::Notification);
  EXPECT_TRUE(announcement->state().invisible);
  EXPECT_EQ(announcement->parent(), window);
  EXPECT_EQ(window->indexOfChild(announcement), controls);
  EXPECT_EQ(announcement->childCount(), 0);
  QTest::mouseClick(form->Label6, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(window->childCount(), controls + 1); // one, however many runs
}
} // namespace
