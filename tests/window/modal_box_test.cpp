// An error box is modal in every way: the window behind it takes nothing while it is up,
// whatever the input comes through (a screen reader's actions included), looks as it did,
// and works again at once when the box is answered; the box belongs to the main window
// and does not stay minimised on its own.

#include "shell/application_object.h"
#include "shell/report_error.h"
#include "test_support.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleEditableTextInterface>
#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>

namespace {
QAccessibleInterface *Accessible(QObject *object) {
  return QAccessible::queryAccessibleInterface(object);
}

// Lets queued events run for a moment, as the box's own loop would.
void LetEventsRun() {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 50) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
}

bool WaitFor(const std::function<bool()> &condition) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > 5000) {
      return false;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

TEST(ModalErrorBox, NothingReachesTheWindowBehindItAndItWorksAgainAfterwards) {
  ErrorBoxAnswerer answerer;
  auto form = ShowNewForm1();
  form->Edit1->setText(QStringLiteral("1100"));
  form->Edit2->setText(QStringLiteral("abc"));
  form->activateWindow();
  form->Edit2->setFocus();
  ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == form->Edit2; }));
  const QString russianTitle = form->Label5->Caption();

  answerer.inspect = [&](QMessageBox &box) {
    // Should a handler run nested in the box after all, its own box is answered here, so
    // that the test goes on to say so.
    int nestedBoxes = 0;
    QTimer nested;
    QObject::connect(&nested, &QTimer::timeout, [&] {
      auto *inner = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
      if (inner && inner != &box && inner->isVisible()) {
        ++nestedBoxes;
        inner->button(QMessageBox::Ok)->click();
      }
    });
    nested.start(5);

    // Every control reads as unavailable and offers nothing to do.
    for (QWidget *control : std::initializer_list<QWidget *>{
             form.get(), form->Shape2, form->Shape3, form->Shape4, form->Label6, form->Edit1,
             form->Edit2, form->CheckBox1, form->CheckBox2}) {
      SCOPED_TRACE(control->objectName().toStdString());
      EXPECT_FALSE(control->isEnabled());
      QAccessibleInterface *accessible = Accessible(control);
      EXPECT_TRUE(accessible->state().disabled);
      if (QAccessibleActionInterface *actions = accessible->actionInterface()) {
        EXPECT_FALSE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        EXPECT_FALSE(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
      }
    }

    // Asked all the same, as a reader may, nothing happens: no second box, no other
    // language, no minimised window, no edit, no focus.
    using Actions = QAccessibleActionInterface;
    Accessible(form->Shape4)->actionInterface()->doAction(Actions::pressAction());
    Accessible(form->Shape3)->actionInterface()->doAction(Actions::pressAction());
    Accessible(form->CheckBox1)->actionInterface()->doAction(Actions::toggleAction());
    Accessible(form->CheckBox2)->actionInterface()->doAction(Actions::setFocusAction());
    for (TEdit *field : {form->Edit1, form->Edit2}) {
      QAccessibleInterface *accessible = Accessible(field);
      accessible->editableTextInterface()->insertText(0, QStringLiteral("7"));
      accessible->editableTextInterface()->replaceText(0, 2, QStringLiteral("99"));
      accessible->editableTextInterface()->deleteText(0, 1);
      accessible->setText(QAccessible::Value, QStringLiteral("250"));
      accessible->actionInterface()->doAction(Actions::setFocusAction());
    }
    // Nor does a handler run when called as input would call it (the second line: a
    // press queued just before the box came up).
    form->Shape4->OnMouseDown(form->Shape4, TMouseButton::mbLeft,
                              TShiftState() << TShiftFlag::ssLeft, 5, 5);
    form->Label6->OnClick(form->Label6);
    LetEventsRun();

    EXPECT_EQ(nestedBoxes, 0) << "a handler ran nested in the box";
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("1100"));
    EXPECT_EQ(form->Edit2->text(), QStringLiteral("abc"));
    EXPECT_FALSE(form->CheckBox1->Checked());
    EXPECT_TRUE(form->CheckBox2->Checked());
    EXPECT_EQ(form->Label5->Caption(), russianTitle);
    EXPECT_EQ(form->WindowState(), TWindowState::wsNormal);
    EXPECT_FALSE(form->isMinimized());
    EXPECT_FALSE(form->Edit1->hasFocus() || form->Edit2->hasFocus() || form->CheckBox2->hasFocus());
  };
  form->Label6->OnClick(form->Label6);
  ASSERT_EQ(answerer.boxes.size(), 1u);

  // Enabled again at once, the focus back in its field; the radio buttons stay greyed.
  for (QWidget *control : std::initializer_list<QWidget *>{
           form.get(), form->Shape4, form->Edit1, form->Edit2, form->CheckBox1, form->CheckBox2}) {
    SCOPED_TRACE(control->objectName().toStdString());
    EXPECT_TRUE(control->isEnabled());
    EXPECT_FALSE(Accessible(control)->state().disabled);
  }
  EXPECT_FALSE(form->RadioButton1->isEnabled());
  EXPECT_FALSE(form->RadioButton2->isEnabled());
  EXPECT_TRUE(WaitFor([&] { return QApplication::focusWidget() == form->Edit2; }));

  Accessible(form->CheckBox1)
      ->actionInterface()
      ->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_TRUE(form->CheckBox1->Checked());
  EXPECT_EQ(form->Label6->Caption(), QStringLiteral("Calculate"));
  Accessible(form->Edit2)->setText(QAccessible::Value, QStringLiteral("250"));
  Accessible(form->Shape4)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  ASSERT_TRUE(WaitFor([&] { return form->Label4->Caption() == QStringLiteral("6"); }));
  EXPECT_EQ(form->Label9->Caption(), QStringLiteral("9"));
  EXPECT_EQ(answerer.boxes.size(), 1u);
}

// A disabled control is drawn as it is drawn enabled in a window that is not active: the
// window waits behind the box, it is not greyed out for good.
TEST(ModalErrorBox, TheWindowTakesInputAsSoonAsTheBoxIsAnswered) {
  // A click queued right behind the key that answers the box is handled in the same go,
  // before the box's own loop has ended: the window must be taking input by then.
  ErrorBoxAnswerer answerer;
  auto form = ShowNewForm1();
  form->Edit1->setText(QStringLiteral("abc"));
  form->Edit2->setText(QStringLiteral("250"));
  bool enabledAtTheAnswer = false;
  bool boxCountedAtTheAnswer = true;
  answerer.inspect = [&](QMessageBox &box) {
    box.button(QMessageBox::Ok)->click();
    enabledAtTheAnswer = form->isEnabled() && form->Label6->isEnabled();
    boxCountedAtTheAnswer = ErrorBoxShown();
  };
  form->Label6->OnClick(form->Label6);
  ASSERT_EQ(answerer.boxes.size(), 1u);
  EXPECT_TRUE(enabledAtTheAnswer);
  EXPECT_FALSE(boxCountedAtTheAnswer) << "a click handler would not run yet";
}

TEST(ModalErrorBox, TheWindowBehindItKeepsItsLook) {
  ErrorBoxAnswerer answerer;
  auto form = ShowNewForm1();
  form->Edit1->setText(QStringLiteral("1100"));
  form->Edit2->setText(QStringLiteral("abc"));
  form->Edit2->setFocus(); // the caret blinks there, not in the capacity field
  const std::initializer_list<QWidget *> controls = {form->Edit1, form->CheckBox1, form->CheckBox2,
                                                     form->RadioButton1, form->RadioButton2};
  std::vector<QImage> before;
  for (QWidget *control : controls) {
    before.push_back(control->grab().toImage());
  }
  const QPalette formPalette = form->palette();

  answerer.inspect = [&](QMessageBox &) {
    auto look = before.begin();
    for (QWidget *control : controls) {
      SCOPED_TRACE(control->objectName().toStdString());
      EXPECT_EQ(control->grab().toImage(), *look++);
    }
  };
  form->Label6->OnClick(form->Label6);
  ASSERT_EQ(answerer.boxes.size(), 1u);
  // Every palette as it was: inherited again, so a change of theme still reaches them.
  EXPECT_EQ(form->palette(), formPalette);
  for (QWidget *control : controls) {
    EXPECT_FALSE(control->testAttribute(Qt::WA_SetPalette)) << control->objectName().toStdString();
  }
}

class OwnedErrorBox : public ::testing::Test {
protected:
  void SetUp() override {
    TApplication::Instance()->SetMainForm(ShowNewForm1());
    form_ = static_cast<TForm1 *>(TApplication::Instance()->MainForm());
  }
  void TearDown() override {
    TApplication::Instance()->DestroyMainForm();
    Form1 = nullptr;
  }
  TForm1 *form_ = nullptr;
};

TEST_F(OwnedErrorBox, BelongsToTheMainWindowYetComesUpInTheMiddleOfTheScreen) {
  ErrorBoxAnswerer answerer;
  form_->move(10, 10);
  answerer.inspect = [&](QMessageBox &box) {
    ASSERT_NE(box.windowHandle(), nullptr);
    EXPECT_EQ(box.windowHandle()->transientParent(), form_->windowHandle());
    const QPoint centre = box.screen()->availableGeometry().center();
    const QPoint boxCentre = box.frameGeometry().center();
    EXPECT_LE((boxCentre - centre).manhattanLength(), 64) << boxCentre.x() << "," << boxCentre.y();
  };
  ReportError(calc::EZeroDivide());
  EXPECT_EQ(answerer.boxes.size(), 1u);
}

// A box minimised on its own comes back; minimised with its window, it waits for the
// window to be restored.
TEST_F(OwnedErrorBox, DoesNotStayMinimisedWithoutItsWindow) {
  ErrorBoxAnswerer answerer;
  answerer.inspect = [&](QMessageBox &box) {
    box.setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(WaitFor([&] { return !(box.windowState() & Qt::WindowMinimized); }))
        << "the box stayed minimised";
    EXPECT_TRUE(box.isVisible());

    form_->windowHandle()->setWindowStates(Qt::WindowMinimized);
    box.setWindowState(Qt::WindowMinimized);
    LetEventsRun();
    EXPECT_TRUE(box.windowState() & Qt::WindowMinimized) << "the box came back alone";
    form_->windowHandle()->setWindowStates(Qt::WindowNoState);
  };
  ReportError(calc::EZeroDivide());
  EXPECT_EQ(answerer.boxes.size(), 1u);
}
} // namespace
