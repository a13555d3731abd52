#pragma once
// Where the program runs on X11, what Qt's own X11 support does otherwise than the
// program must. On any other window system both do nothing.

class QWidget;

// A window whose title is empty shows an empty title: Qt's X11 support would show the
// program's file name in its place. Creates the window's native window.
void KeepEmptyTitleEmpty(QWidget &window);

// A box that belongs to the program's main window gets no taskbar entry of its own: Qt
// makes a box without an owner transient for a hidden window, which taskbars list beside
// the main window. Creates the box's native window; call before the box is shown.
void KeepOffTheTaskbar(QWidget &box);
