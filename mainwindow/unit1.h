#pragma once
// The calculator's one window: its components, built from the stored window
// definition, and the event handlers bound to them by that definition.

#include "controls/form.h"
#include "controls/image.h"
#include "controls/label.h"
#include "controls/shape.h"
#include "controls/timer.h"
#include "controls/windowed_controls.h"

class TForm1 : public TForm {
public:
  explicit TForm1(const TTimer::TimerSource &timers = &TTimer::StartSystemTimer);
  ~TForm1() override;

  // Components, in declaration order.
  TEdit *Edit1, *Edit2;
  TRadioButton *RadioButton1, *RadioButton2;
  TLabel *Label1, *Label2, *Label3, *Label4;
  TCheckBox *CheckBox1, *CheckBox2;
  TTimer *Timer1;
  TShape *Shape1;
  TLabel *Label5;
  TShape *Shape2, *Shape3, *Shape4;
  TLabel *Label6, *Label7, *Label8;
  TImage *Image1, *Image2;
  TLabel *Label9, *Label10, *Label11;

  // Event handlers, bound by the window definition.
  void CheckBox2Click(QObject *Sender);
  void CheckBox1Click(QObject *Sender);
  void FormMouseMove(QObject *Sender, TShiftState Shift, int X, int Y);
  void Timer1Timer(QObject *Sender);
  void Shape1MouseMove(QObject *Sender, TShiftState Shift, int X, int Y);
  void Shape2MouseDown(QObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Shape3MouseDown(QObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Shape4MouseDown(QObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Label6Click(QObject *Sender);
  void Label7MouseMove(QObject *Sender, TShiftState Shift, int X, int Y);
  void Label8MouseMove(QObject *Sender, TShiftState Shift, int X, int Y);

protected:
  void changeEvent(QEvent *event) override;

private:
  void CreateComponent(const ComponentRow &row, const TTimer::TimerSource &timers);
  void BindEvent(const EventBinding &binding);
  template <class T> T *Component(const char *name);

  void CalculateChargeTime();
  void FollowCursor(TShiftState Shift);
  void DescribeForAssistiveTechnology();
  bool ShowsEnglish() const;
};

extern TForm1 *Form1;
