#pragma once
// The calculator's one window: its components, built from the stored window
// definition, and the event handlers bound to them by that definition. The handlers live
// in files named after what they do: unit1_calculate.cpp, unit1_language.cpp,
// unit1_dragging.cpp, unit1_help_pictures.cpp; unit1_accessibility.cpp describes the
// window to screen readers.

#include "controls/form.h"
#include "controls/image.h"
#include "controls/label.h"
#include "controls/shape.h"
#include "controls/timer.h"
#include "controls/windowed_controls.h"
#include "mainwindow/captions.h"
#include "mainwindow/window_definition.h"

class TForm1 : public TForm {
public:
  explicit TForm1(TTimer::TimerSource &timers = TTimer::SystemTimers());
  ~TForm1() override;

  // Components, in declaration order, each filled by the row of the window definition
  // that names it. Names as in the window definition; places there.
  TEdit *Edit1 = nullptr;               // capacity field, mAh
  TEdit *Edit2 = nullptr;               // charging current field, mA
  TRadioButton *RadioButton1 = nullptr; // "NI-CD", greyed, never checked
  TRadioButton *RadioButton2 = nullptr; // "NI-MH", greyed, never checked
  TLabel *Label1 = nullptr;             // "Charge time:" before the result
  TLabel *Label2 = nullptr;             // caption of the capacity field; names Edit1
  TLabel *Label3 = nullptr;             // caption of the current field; names Edit2
  TLabel *Label4 = nullptr;             // result: whole hours ("H" until the first result)
  TCheckBox *CheckBox1 = nullptr;       // ENG: English captions
  TCheckBox *CheckBox2 = nullptr;       // RUS: Russian captions (checked at start)
  TTimer *Timer1 = nullptr;             // 100 ms: refreshes the drag offset
  TShape *Shape1 = nullptr;             // the rounded panel; dragging it moves the window
  TLabel *Label5 = nullptr;             // the title line
  TShape *Shape2 = nullptr;             // red square: ends the program with status 1
  TShape *Shape3 = nullptr;             // green circle: minimises the window
  TShape *Shape4 = nullptr;             // blue Calculate control
  TLabel *Label6 = nullptr;             // "Calculate", the text on Shape4; clicking it calculates
  TLabel *Label7 = nullptr;             // "What is this?" beside the capacity field: shows Image2
  TLabel *Label8 = nullptr;             // "What is this?" beside the current field: shows Image1
  TImage *Image1 = nullptr;             // photograph: where a charger states its current
  TImage *Image2 = nullptr;             // photograph: where cells state their capacity
  TLabel *Label9 = nullptr;             // result: minutes ("M" until the first result)
  TLabel *Label10 = nullptr;            // unit after the hours
  TLabel *Label11 = nullptr;            // unit after the minutes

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
  void CreateComponent(const Form1ComponentRow &row, TTimer::TimerSource &timers);
  void BindEvent(const EventBinding &binding);
  template <class T> T *Component(const char *name);

  void CalculateChargeTime();
  void FollowCursor(TShiftState Shift);
  void LetTimer1SleepWhileNothingMoves();
  void DescribeForAssistiveTechnology();
  void AnnounceChargeTime();
  void AnnounceCaption();
  bool SwitchLanguage(const TCheckBox &own, TCheckBox &other, const CaptionSet &set);
  // The language the captions are in now (both boxes may be clear; the captions stay).
  bool ShowsEnglish() const { return captionLanguage_ == CaptionLanguage::English; }

  CaptionLanguage captionLanguage_ = CaptionLanguage::Russian; // the definition's captions
};

extern TForm1 *Form1;
