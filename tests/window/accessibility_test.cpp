#include "test_support.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCoreApplication>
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
} // namespace
