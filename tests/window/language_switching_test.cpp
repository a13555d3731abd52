#include "test_support.h"

#include <QAccessible>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {
// The ten texts a language switch writes, in a fixed order.
QStringList Captions(const TForm1 &f) {
  return {f.Label2->Caption(),  f.Label3->Caption(), f.Label5->Caption(), f.Label1->Caption(),
          f.Label6->Caption(),  f.Caption(),         f.Label7->Caption(), f.Label8->Caption(),
          f.Label10->Caption(), f.Label11->Caption()};
}

QStringList Texts(std::initializer_list<const char *> texts) {
  QStringList list;
  for (const char *text : texts) {
    list << QString::fromUtf8(text);
  }
  return list;
}

const QStringList kEnglish =
    Texts({"Battery capacity ma/h", "Charging rate ma/h", "Charge time calculator Ni-Cd & Ni-Mh",
           "Charge time:", "Calculate", "Charge time calculator Ni-Cd & Ni-Mh", "What is this?",
           "What is this?", "H.", "Min."});
const QStringList kRussian =
    Texts({"Ёмкость аккумов ma/h", "Ток зарядки ma/h", "Расчёт времени зарядки Ni-Cd & Ni-Mh",
           "Время зарядки:", "Расчитать", "Расчёт времени зарядки Ni-Cd & Ni-Mh", "Что это?",
           "Что это?", "Час.", "Мин."});
// As built: the window caption is the short one until the Russian set is written.
const QStringList kRussianAtStart = [] {
  QStringList captions = kRussian;
  captions[5] = QStringLiteral("Расчёт времени зарядки");
  return captions;
}();

enum class Box { Eng, Rus };
// The ways a user toggles a box: each must run the box's click handler.
enum class Way { Mouse, Space, ScreenReaderToggle };
const struct {
  Way way;
  const char *name;
} kWays[] = {{Way::Mouse, "mouse"},
             {Way::Space, "Space"},
             {Way::ScreenReaderToggle, "a screen reader's Toggle"}};

void ToggleBox(TForm1 &form, Box box, Way way = Way::Mouse) {
  TCheckBox *target = box == Box::Eng ? form.CheckBox1 : form.CheckBox2;
  switch (way) {
  case Way::Mouse: QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(6, 8)); break;
  case Way::Space:
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Space);
    break;
  case Way::ScreenReaderToggle: {
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(target);
    ASSERT_NE(accessible, nullptr);
    ASSERT_NE(accessible->actionInterface(), nullptr);
    ASSERT_TRUE(accessible->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::toggleAction()));
    accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    break;
  }
  }
}
void ClickBox(TForm1 &form, Box box) { ToggleBox(form, box); }

TEST(LanguageSwitching, EveryTransitionOfTheTwoBoxes) {
  const struct {
    const char *name;
    std::vector<Box> setUp; // clicks that reach the state before
    Box clicked;
    bool engAfter, rusAfter;
    const QStringList &captionsAfter;
  } transitions[] = {
      {"ENG from the start", {}, Box::Eng, true, false, kEnglish},
      {"RUS after ENG", {Box::Eng}, Box::Rus, false, true, kRussian},
      {"ENG while ENG is checked", {Box::Eng}, Box::Eng, false, false, kEnglish},
      {"RUS while RUS is checked", {}, Box::Rus, false, false, kRussianAtStart},
      {"ENG with both unchecked", {Box::Rus}, Box::Eng, true, false, kEnglish},
      {"RUS with both unchecked", {Box::Rus}, Box::Rus, false, true, kRussian},
      {"RUS with both unchecked after a switch",
       {Box::Eng, Box::Eng},
       Box::Rus,
       false,
       true,
       kRussian},
  };
  for (const auto &w : kWays) {
    SCOPED_TRACE(w.name);
    for (const auto &t : transitions) {
      SCOPED_TRACE(t.name);
      auto form = ShowNewForm1();
      for (Box box : t.setUp) {
        ToggleBox(*form, box, w.way);
      }
      ToggleBox(*form, t.clicked, w.way);
      EXPECT_EQ(form->CheckBox1->Checked(), t.engAfter);
      EXPECT_EQ(form->CheckBox2->Checked(), t.rusAfter);
      EXPECT_EQ(Captions(*form), t.captionsAfter);
    }
  }
}

// Each toggle by the user runs the box's own handler once, seeing the state after it,
// and the other box's once more when it is cleared; a change to the same state, none.
TEST(LanguageSwitching, EveryWayOfTogglingRunsTheHandlersOnceAfterTheChange) {
  for (const auto &w : kWays) {
    SCOPED_TRACE(w.name);
    auto form = ShowNewForm1();
    std::vector<std::pair<std::string, bool>> runs; // handler, its box's state
    const TNotifyEvent eng = form->CheckBox1->OnClick;
    const TNotifyEvent rus = form->CheckBox2->OnClick;
    form->CheckBox1->OnClick = [&](QObject *sender) {
      runs.emplace_back("CheckBox1Click", form->CheckBox1->Checked());
      eng(sender);
    };
    form->CheckBox2->OnClick = [&](QObject *sender) {
      runs.emplace_back("CheckBox2Click", form->CheckBox2->Checked());
      rus(sender);
    };
    ToggleBox(*form, Box::Eng, w.way);
    using Runs = std::vector<std::pair<std::string, bool>>;
    EXPECT_EQ(runs, (Runs{{"CheckBox1Click", true}, {"CheckBox2Click", false}}));
    runs.clear();
    form->CheckBox2->SetChecked(false); // already clear
    EXPECT_TRUE(runs.empty());
    ToggleBox(*form, Box::Eng, w.way);
    EXPECT_EQ(runs, (Runs{{"CheckBox1Click", false}}));
    EXPECT_EQ(Captions(*form), kEnglish);
  }
}

// The nested handler of the box being cleared must already see it unchecked; were it
// to see it checked, it would write its own set over the one being applied.
TEST(LanguageSwitching, ClearingTheOtherBoxFromCodeRunsItsHandlerOnceAfterTheChange) {
  auto form = ShowNewForm1();
  std::vector<bool> seenByNestedHandler;
  const TNotifyEvent original = form->CheckBox2->OnClick;
  form->CheckBox2->OnClick = [&](QObject *sender) {
    seenByNestedHandler.push_back(form->CheckBox2->Checked());
    original(sender);
  };
  ClickBox(*form, Box::Eng);
  EXPECT_EQ(seenByNestedHandler, std::vector<bool>{false});
  EXPECT_EQ(Captions(*form), kEnglish);
}

TEST(LanguageSwitching, ResultsAndFixedCaptionsStayAsTheyAre) {
  auto form = ShowNewForm1();
  const auto fixedTexts = [&] {
    return QStringList{form->Label4->Caption(),    form->Label9->Caption(),
                       form->CheckBox1->text(),    form->CheckBox2->text(),
                       form->RadioButton1->text(), form->RadioButton2->text(),
                       form->Edit1->text(),        form->Edit2->text()};
  };
  const QStringList atStart = fixedTexts();
  ClickBox(*form, Box::Eng);
  ClickBox(*form, Box::Rus);
  EXPECT_EQ(fixedTexts(), atStart);

  form->Edit1->setText(QStringLiteral("1100"));
  form->Edit2->setText(QStringLiteral("250"));
  form->Label6->OnClick(form->Label6);
  form->Edit2->clear();
  form->Label6->OnClick(form->Label6); // "ERROR" with the minutes of the run before
  const QStringList afterRuns = fixedTexts();
  ClickBox(*form, Box::Eng);
  EXPECT_EQ(fixedTexts(), afterRuns);
  EXPECT_EQ(form->Label4->Caption(), QStringLiteral("ERROR"));
  EXPECT_EQ(form->Label9->Caption(), QStringLiteral("9"));
}
} // namespace
