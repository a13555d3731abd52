// The help labels show the photograph of where the value beside them is printed.
// A move over the panel hides both again.

#include "mainwindow/unit1.h"

void TForm1::Label7MouseMove(QObject *, TShiftState, int, int) { Image2->SetVisible(true); }

void TForm1::Label8MouseMove(QObject *, TShiftState, int, int) { Image1->SetVisible(true); }
