// The Calculate command: the blue control and its caption both run it.

#include "calc/charge_time.h"
#include "controls/regional_settings.h"
#include "mainwindow/unit1.h"

void TForm1::Shape4MouseDown(QObject *, TMouseButton, TShiftState, int, int) {
  CalculateChargeTime();
}

void TForm1::Label6Click(QObject *) { CalculateChargeTime(); }

// An empty field is no error: it shows "ERROR" and leaves the minutes as they were.
// A computation error leaves both results untouched, and the error box speaks for itself.
void TForm1::CalculateChargeTime() {
  if (Edit1->Text().isEmpty() || Edit2->Text().isEmpty()) {
    Label4->SetCaption(QStringLiteral("ERROR"));
  } else {
    const calc::ChargeTimeTexts texts = calc::ComputeChargeTime(
        Edit1->Text().toStdString(), Edit2->Text().toStdString(), DecimalSeparator());
    Label4->SetCaption(QString::fromStdString(texts.hours));
    Label9->SetCaption(QString::fromStdString(texts.minutes));
  }
  AnnounceChargeTime();
}
