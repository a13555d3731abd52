#pragma once
// A title bar the window draws itself, for a window system that leaves the window bare: a
// Wayland compositor without decorations of its own (GNOME's, weston, KWin without a
// decoration theme) draws no title bar, and Qt draws one only through OpenGL. The bar shows
// the window's title, moves the window by a drag as the desktop's own would, and closes it
// from its close mark.

class QWidget;

// Makes `window` frameless and gives it a caption bar along its top, above its layout.
// Call before the window is first shown.
void GiveCaptionBar(QWidget &window);
