#pragma once
// The box that reports an error: a modal message box with the critical icon and one OK
// button. Its text often quotes what the user typed or pasted, so it is shown exactly as
// given, never read as markup, however long: wrapped between words where it can and at any
// character where it cannot, and scrolled where it does not fit on the screen, with OK
// always in sight. It never stays minimised on its own: a box the user must answer does
// not go out of sight.

#include <QMessageBox>
#include <QPointer>
#include <QTextLayout>

class QLabel;
class QScrollArea;
class QWidget;

// On Wayland, asks for the keyboard back for the box whenever a click gives it to its
// owner (xdg-activation: KWin grants it; mutter grants none, and is told instead that the
// box is modal, SayModalToTheCompositor), and where the request is not granted (sway, which
// also raises the owner over the box), shows the box afresh, on top and with the keyboard.
// The compositor keeps the box above its owner by itself once the box is the owner's
// (MakeBoxOf). Nothing on X11, where the window manager keeps the focus in a modal box.
void GiveTheKeyboardBackOnWayland(QWidget &box, QWidget &owner);

class ErrorBox : public QMessageBox {
public:
  ErrorBox(const QString &title, const QString &text);

  // The window the box belongs to, made its transient parent when the box is shown; the
  // box still comes up in the middle of the screen. Without one the box stands alone.
  void SetOwner(QWidget *owner) { owner_ = owner; }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void changeEvent(QEvent *event) override;

private:
  // Lays the text out in lines of at most `width` pixels; returns the size it takes.
  QSize LayOutText(int width);
  void SizeForScreen();

  QLabel *text_ = nullptr; // the message box's own text label, moved into the scroll area
  QScrollArea *scroll_ = nullptr;
  QTextLayout layout_;
  QPointer<QWidget> owner_;
};

// Makes `box` a box of `owner`: window systems keep such a box above its owner, minimise
// and restore the two together, and bring the box forward when the owner is activated.
// (On X11 that is WM_TRANSIENT_FOR, on Wayland the toplevel's parent.) Creates the box's
// native window; call before the box is shown.
void MakeBoxOf(QWidget &box, const QWidget &owner);
