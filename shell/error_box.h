#pragma once
// The box that reports an error: a modal message box with the critical icon and one OK
// button. Its text often quotes what the user typed or pasted, so it is shown exactly as
// given, never read as markup, however long: wrapped between words where it can and at any
// character where it cannot, and scrolled where it does not fit on the screen, with OK
// always in sight.

#include <QMessageBox>
#include <QTextLayout>

class QLabel;
class QScrollArea;
class QWidget;

// On Wayland, tells the compositor that `box` is a dialog of `owner` (its transient parent:
// xdg_toplevel.set_parent), so that it keeps the box above its owner, a click on the owner
// included (and KWin and sway place it over its owner), and asks for the keyboard back for
// the box whenever a click gives it to the owner (xdg-activation: KWin grants it, mutter
// 43 does not). Without it a compositor places the box
// anywhere and lets it sink under the owner. Creates the box's native window; call before
// the box is shown, with the owner shown.
void KeepOverItsOwnerOnWayland(QWidget &box, QWidget &owner);

class ErrorBox : public QMessageBox {
public:
  ErrorBox(const QString &title, const QString &text);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  // Lays the text out in lines of at most `width` pixels; returns the size it takes.
  QSize LayOutText(int width);
  void SizeForScreen();

  QLabel *text_ = nullptr; // the message box's own text label, moved into the scroll area
  QScrollArea *scroll_ = nullptr;
  QTextLayout layout_;
};
