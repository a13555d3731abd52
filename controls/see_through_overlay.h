#pragma once
// The key colour made transparent pixel by pixel, where a window's mask only decides
// where it takes input (Qt's Wayland plugin): the compositor shows every pixel the window
// draws, so the window gets an alpha channel and this child, stacked over every control
// and transparent for the mouse, clears whatever the controls painted outside the drawn
// region. On X11 the mask shapes what is shown as well, and none of this is needed.

#include <QRegion>
#include <QWidget>

class SeeThroughOverlay : public QWidget {
public:
  // Covers `window`, which must have been given Qt::WA_TranslucentBackground before it is
  // first shown: a surface made without an alpha channel keeps none.
  explicit SeeThroughOverlay(QWidget &window);

  // Over the whole window and above every control created since. Call before each show.
  void Cover();

  // The window's pixels that are not the key colour, in its coordinates; every other
  // pixel is cleared. Repaints only where the two differ.
  void SetDrawn(const QRegion &drawn);

  // While the window renders itself to find the key colour, the key must be there to be
  // found: the overlay clears nothing meanwhile.
  void SetSuspended(bool suspended) { suspended_ = suspended; }

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  QRegion drawn_; // nothing until the key is first applied, so it never shows
  bool suspended_ = false;
};
