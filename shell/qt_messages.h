#pragma once
// The few things Qt says that the program acts on. Qt says them only in words, so the
// words are matched here, once: a Qt that words one otherwise is mended in one table.

#include <QString>

enum class QtSays {
  Other,
  // A thread could not start; the system's reason follows in brackets.
  ThreadNotStarted,
  // The X server went away under Qt's X11 support, which then calls exit(1).
  X11ConnectionBroke,
  // The Wayland compositor went away under Qt's Wayland plugin, which then calls _exit(1).
  WaylandConnectionBroke,
};

QtSays WhatQtSays(const QString &message);
