#include "test_support.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {
class WindowDefinition : public ::testing::Test {
protected:
  void SetUp() override { form = ShowNewForm1(); }
  std::unique_ptr<TForm1> form;
};

TEST_F(WindowDefinition, WindowIsFramelessAtItsPlaceAndSize) {
  EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(form->size(), QSize(707, 369));
  EXPECT_EQ(form->Left(), 238);
  EXPECT_EQ(form->Top(), 299);
  EXPECT_EQ(form->Caption(), QStringLiteral("Расчёт времени зарядки"));
  EXPECT_EQ(form->WindowState(), TWindowState::wsNormal);
}

TEST_F(WindowDefinition, ComponentsAreCreatedInOrderAtTheirPlaces) {
  const struct {
    const char *name;
    QRect bounds; // for labels only the top-left corner is fixed
  } expected[] = {
      {"Shape1", {16, 16, 417, 265}},      {"Label1", {58, 162, 0, 0}},
      {"Label2", {42, 95, 0, 0}},          {"Label3", {66, 122, 0, 0}},
      {"Label4", {202, 162, 0, 0}},        {"Label5", {72, 24, 0, 0}},
      {"Shape2", {392, 32, 25, 25}},       {"Shape3", {360, 32, 25, 25}},
      {"Shape4", {128, 200, 193, 57}},     {"Label6", {168, 216, 0, 0}},
      {"Label7", {280, 96, 0, 0}},         {"Label8", {280, 120, 0, 0}},
      {"Image1", {360, 32, 193, 193}},     {"Image2", {360, 8, 193, 193}},
      {"Label9", {262, 162, 0, 0}},        {"Label10", {233, 168, 0, 0}},
      {"Label11", {289, 168, 0, 0}},       {"Edit1", {168, 93, 97, 21}},
      {"Edit2", {168, 119, 96, 21}},       {"RadioButton1", {82, 56, 49, 17}},
      {"RadioButton2", {138, 56, 57, 17}}, {"CheckBox1", {218, 56, 57, 17}},
      {"CheckBox2", {282, 56, 57, 17}},
  };
  QStringList widgetsInStackingOrder;
  for (QObject *child : form->children()) {
    if (child->isWidgetType()) {
      widgetsInStackingOrder << child->objectName();
    }
  }
  ASSERT_EQ(widgetsInStackingOrder.size(), static_cast<qsizetype>(std::size(expected)));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(widgetsInStackingOrder[static_cast<qsizetype>(i)], expected[i].name);
    auto *widget = form->findChild<QWidget *>(expected[i].name);
    ASSERT_NE(widget, nullptr);
    if (expected[i].bounds.width() == 0) {
      EXPECT_EQ(widget->pos(), expected[i].bounds.topLeft());
    } else {
      EXPECT_EQ(widget->geometry(), expected[i].bounds);
    }
  }
  ASSERT_NE(form->findChild<TTimer *>("Timer1"), nullptr);
  EXPECT_EQ(form->Timer1->Interval(), 100);
}

TEST_F(WindowDefinition, LabelsCarryTheirFontsCaptionsAndFitTheirText) {
  const struct {
    TLabel *TForm1::*label;
    const char *caption;
    int pixelSize;
    bool bold;
  } expected[] = {
      {&TForm1::Label1, "Время зарядки:", 19, false},
      {&TForm1::Label2, "Ёмкость аккумов ma/h", 11, false},
      {&TForm1::Label3, "Ток зарядки ma/h", 11, false},
      {&TForm1::Label4, "H", 19, false},
      {&TForm1::Label5, "Расчёт времени зарядки Ni-Cd & Ni-Mh", 13, true},
      {&TForm1::Label6, "Расчитать", 20, true},
      {&TForm1::Label7, "Что это?", 11, false},
      {&TForm1::Label8, "Что это?", 11, false},
      {&TForm1::Label9, "M", 19, false},
      {&TForm1::Label10, "Час.", 11, false},
      {&TForm1::Label11, "Мин.", 11, false},
  };
  for (const auto &e : expected) {
    const TLabel &label = *(form.get()->*e.label);
    SCOPED_TRACE(label.objectName().toStdString());
    EXPECT_EQ(label.Caption(), QString::fromUtf8(e.caption));
    EXPECT_EQ(label.font().pixelSize(), e.pixelSize);
    EXPECT_EQ(label.font().bold(), e.bold);
    EXPECT_EQ(label.size(),
              QFontMetrics(label.font()).size(Qt::TextShowMnemonic, QString::fromUtf8(e.caption)));
  }
}

TEST_F(WindowDefinition, ALabelGrowsRightAndDownFromItsCorner) {
  const QPoint corner = form->Label4->pos();
  const int narrow = form->Label4->width();
  form->Label4->SetCaption(QStringLiteral("ERROR"));
  EXPECT_EQ(form->Label4->pos(), corner);
  EXPECT_GT(form->Label4->width(), narrow);
  // It now reaches under the unit caption created after it, which covers it there.
  EXPECT_GT(form->Label4->geometry().right(), form->Label10->x());
  EXPECT_EQ(form->ControlAt(form->Label10->pos() + QPoint(1, 1)), form->Label10);
  form->Label4->SetCaption(QString());
  // An empty caption measures as one blank.
  EXPECT_EQ(form->Label4->size(), QFontMetrics(form->Label4->font()).size(0, QStringLiteral(" ")));
  EXPECT_GT(form->Label4->width(), 0);
}

TEST_F(WindowDefinition, StartUpStateOfTheControls) {
  EXPECT_TRUE(form->Edit1->Text().isEmpty());
  EXPECT_TRUE(form->Edit2->Text().isEmpty());
  EXPECT_FALSE(form->CheckBox1->Checked());
  EXPECT_TRUE(form->CheckBox2->Checked());
  EXPECT_FALSE(form->CheckBox1->isTristate());
  for (QRadioButton *button : {static_cast<QRadioButton *>(form->RadioButton1),
                               static_cast<QRadioButton *>(form->RadioButton2)}) {
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(button->isChecked());
  }
  EXPECT_EQ(form->RadioButton1->text(), QStringLiteral("NI-CD"));
  EXPECT_EQ(form->RadioButton2->text(), QStringLiteral("NI-MH"));
  EXPECT_FALSE(form->Image1->isVisible());
  EXPECT_FALSE(form->Image2->isVisible());
  EXPECT_FALSE(form->Image1->Picture().IsDecoded()); // nothing decoded before it is shown
  EXPECT_EQ(QApplication::focusWidget(), form->Edit1);
}

// Tab and Shift+Tab cycle through the fields and the check boxes, skipping the
// disabled radio buttons.
TEST_F(WindowDefinition, TabOrderSkipsTheDisabledRadioButtons) {
  QWidget *const forward[] = {form->Edit2, form->CheckBox1, form->CheckBox2, form->Edit1};
  form->Edit1->setFocus();
  for (QWidget *next : forward) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
  }
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), form->CheckBox2);
}

TEST_F(WindowDefinition, EnterAndEscapeTriggerNothing) {
  QTest::keyClicks(form->Edit1, QStringLiteral("1100"));
  form->Edit2->setText(QStringLiteral("250"));
  QTest::keyClick(form->Edit1, Qt::Key_Return);
  QTest::keyClick(form->Edit1, Qt::Key_Escape);
  EXPECT_EQ(form->Label4->Caption(), QStringLiteral("H"));
  EXPECT_TRUE(form->isVisible());
}

TEST_F(WindowDefinition, EnteringAFieldByKeyboardSelectsItsText) {
  form->Edit2->setText(QStringLiteral("250"));
  form->Edit1->setFocus();
  QTest::keyClick(form->Edit1, Qt::Key_Tab);
  EXPECT_EQ(form->Edit2->selectedText(), QStringLiteral("250"));
}

// The colours a user sees, read from the painted window.
TEST_F(WindowDefinition, PaintsItsColours) {
  const QImage image = RenderForm(*form);
  const QColor infoBk = QApplication::palette().color(QPalette::ToolTipBase);
  const struct {
    const char *where;
    QPoint at;
    QColor colour;
  } samples[] = {
      {"background", {5, 5}, QColor(255, 0, 255)},
      {"beyond the panel", {600, 300}, QColor(255, 0, 255)},
      {"panel corner outside its rounding", {18, 18}, QColor(255, 0, 255)},
      {"panel fill", {30, 250}, infoBk},
      {"panel outline", {200, 16}, QColor(0, 0, 0)},
      {"Calculate control", {135, 228}, QColor(166, 202, 240)},
      {"close control", {404, 44}, QColor(255, 0, 0)},
      {"close control corner shows the panel", {392, 32}, infoBk},
      {"minimise control", {372, 44}, QColor(192, 220, 192)},
      {"minimise control corner shows the panel", {361, 33}, infoBk},
      {"NI-CD button background", {129, 71}, QColor(255, 251, 240)},
  };
  for (const auto &s : samples) {
    EXPECT_EQ(QColor(image.pixel(s.at)), s.colour) << s.where;
  }
}

// Where the window's own router sends an event at each point (nothing there is Qt's to
// decide): what no control covers is see-through, the text fields and check boxes come
// before every self-drawn control, and of those the topmost visible one whose rectangle
// holds the point.
TEST_F(WindowDefinition, MouseGoesToTheTopmostEnabledControlByRectangle) {
  const struct {
    QPoint at;
    const char *receiver; // "nobody": the event passes to what lies below the window
  } cases[] = {
      {{100, 150}, "Shape1"},
      // Over the disabled NI-CD and NI-MH buttons.
      {{90, 62}, "Shape1"},
      {{150, 62}, "Shape1"},
      {{225, 62}, "CheckBox1"},
      // The blank part of the ENG and RUS boxes, beside their captions.
      {{268, 64}, "CheckBox1"},
      {{334, 64}, "CheckBox2"},
      {{200, 100}, "Edit1"},
      {{130, 205}, "Shape4"},
      {{200, 225}, "Label6"},
      // Corners of the close square outside its rounded figure, and of the minimise
      // square outside its circle; hidden pictures lie over both.
      {{392, 32}, "Shape2"},
      {{360, 32}, "Shape3"},
      {{290, 100}, "Label7"},
      // The see-through area: beyond the panel, and the panel's corner outside its rounding.
      {{500, 100}, "nobody"},
      {{18, 18}, "nobody"},
  };
  for (const auto &c : cases) {
    QWidget *hit = form->ControlAt(c.at);
    EXPECT_EQ(hit ? hit->objectName().toStdString() : "nobody", c.receiver)
        << c.at.x() << "," << c.at.y();
  }
  form->Image1->SetVisible(true);
  QCoreApplication::processEvents(); // the see-through area follows the shown picture
  EXPECT_EQ(form->ControlAt({395, 40}), form->Image1); // a shown picture covers the controls
  EXPECT_EQ(form->ControlAt({500, 100}), form->Image1);
}
} // namespace
