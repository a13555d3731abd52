#pragma once
// What dragging remembers between events, for the whole run, in screen pixels: the
// cursor as last sampled by a mouse move, and the cursor's offset from the window's
// corner as the last timer tick found it.

#include <QPoint>

#include <functional>

extern QPoint LastCursorPos;
extern int DragOffsetX;
extern int DragOffsetY;

// Where the cursor is on the screen; replaceable so the arithmetic can be driven
// without a pointer.
extern std::function<QPoint()> ScreenCursorPos;
