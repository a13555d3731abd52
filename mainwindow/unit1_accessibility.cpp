// How the window reads to a screen reader. None of this changes what the mouse or the
// keyboard do; it only names the self-drawn controls and gives the buttons among them
// a press action.

#include "controls/accessibility.h"
#include "mainwindow/unit1.h"
#include "shell/end_process.h"
#include "shell/guarded.h"

#include <QTimer>

namespace {
struct Bilingual {
  const char *english;
  const char *russian;
};

constexpr Bilingual kCloseName{"Close", "Закрыть"};
constexpr Bilingual kMinimiseName{"Minimise", "Свернуть"};
constexpr Bilingual kChargerPhotoName{"Where a charger states its current",
                                      "Где зарядное устройство указывает ток"};
constexpr Bilingual kCellPhotoName{"Where a cell states its capacity",
                                   "Где аккумулятор указывает ёмкость"};
} // namespace

void TForm1::DescribeForAssistiveTechnology() {
  const auto inLanguage = [this](Bilingual text) {
    return [this, text] { return QString::fromUtf8(ShowsEnglish() ? text.english : text.russian); };
  };

  Shape1->AccessibleRole = QAccessible::Pane;
  Shape1->AccessibleName = [this] { return Caption(); };

  Shape2->AccessibleRole = QAccessible::Button;
  Shape2->AccessibleName = inLanguage(kCloseName);
  Shape2->AccessiblePress = GuardedInput([] { EndProcess(1); });

  Shape3->AccessibleRole = QAccessible::Button;
  Shape3->AccessibleName = inLanguage(kMinimiseName);
  Shape3->AccessiblePress = GuardedInput([this] { SetWindowState(TWindowState::wsMinimized); });

  Shape4->AccessibleRole = QAccessible::Button;
  Shape4->AccessibleName = [this] { return TLabel::DisplayText(Label6->Caption()); };
  // Queued, as Qt's own buttons do: the screen reader gets its answer at once, before
  // an error box can hold the press.
  Shape4->AccessiblePress = [this] {
    QTimer::singleShot(0, this, GuardedInput([this] { CalculateChargeTime(); }));
  };

  Image1->AccessibleRole = QAccessible::Graphic;
  Image1->AccessibleName = inLanguage(kChargerPhotoName);
  Image2->AccessibleRole = QAccessible::Graphic;
  Image2->AccessibleName = inLanguage(kCellPhotoName);

  Label2->Names(*Edit1);
  Label3->Names(*Edit2);
}

// The result line as the panel shows it, "Время зарядки: 6 Час. 9 Мин.", announced after
// every run, the same result again included: the user asked. The focus stays in a field,
// so a screen reader would not speak the changed labels on its own.
void TForm1::AnnounceChargeTime() {
  QStringList line;
  for (const TLabel *label : {Label1, Label4, Label10, Label9, Label11}) {
    line << TLabel::DisplayText(label->Caption());
  }
  AnnounceToScreenReaders(*this, line.join(u' '));
}

// A reader speaks the active window's new title from the name-change event. Qt 6.4 sends
// that event without the name, and Orca 43 then says nothing, so the caption is also
// announced: after a switch the user hears that the window speaks the other language.
void TForm1::AnnounceCaption() { AnnounceToScreenReaders(*this, Caption()); }
