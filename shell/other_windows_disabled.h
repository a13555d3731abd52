#pragma once
// While an error box is up, every other window of the program is disabled, as a modal box
// disables its owner: no input of any kind reaches them, whether it comes from the mouse,
// the keyboard or a screen reader's actions, and their controls tell screen readers that
// they are unavailable for the time being. They keep their look, though: only the box
// asks for an answer, and the window behind it is not greyed out as if it could never
// be used again.

#include <QPalette>
#include <QPointer>
#include <QWidget>

#include <vector>

class OtherWindowsDisabled {
public:
  // Disables every top-level window but `box` that is enabled now.
  explicit OtherWindowsDisabled(const QWidget &box);
  // Enables them again, each control with the palette it had, once: as the box is
  // answered, so that input right behind the answer (a click queued after the key that
  // closed the box) finds them enabled.
  void Release();
  ~OtherWindowsDisabled() { Release(); }

  OtherWindowsDisabled(const OtherWindowsDisabled &) = delete;
  OtherWindowsDisabled &operator=(const OtherWindowsDisabled &) = delete;

private:
  struct KeptLook {
    QPointer<QWidget> widget;
    QPalette palette;
    bool ownPalette;  // set on the widget itself rather than inherited
    bool disabledNow; // enabled until the box came up
  };

  std::vector<QPointer<QWidget>> windows_;
  std::vector<KeptLook> looks_;
};
