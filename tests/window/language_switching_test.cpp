#include "test_support.h"

#include <QTest>
#include <gtest/gtest.h>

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
void ClickBox(TForm1 &form, Box box) {
  QTest::mouseClick(box == Box::Eng ? form.CheckBox1 : form.CheckBox2, Qt::LeftButton, {},
                    QPoint(6, 8));
}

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
  for (const auto &t : transitions) {
    SCOPED_TRACE(t.name);
    auto form = ShowNewForm1();
    for (Box box : t.setUp) {
      ClickBox(*form, box);
    }
    ClickBox(*form, t.clicked);
    EXPECT_EQ(form->CheckBox1->Checked(), t.engAfter);
    EXPECT_EQ(form->CheckBox2->Checked(), t.rusAfter);
    EXPECT_EQ(Captions(*form), t.captionsAfter);
  }
}

TEST(LanguageSwitching, SpaceOnAFocusedBoxSwitchesToo) {
  auto form = ShowNewForm1();
  form->CheckBox1->setFocus();
  QTest::keyClick(form->CheckBox1, Qt::Key_Space);
  EXPECT_EQ(Captions(*form), kEnglish);
  EXPECT_FALSE(form->CheckBox2->Checked());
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
