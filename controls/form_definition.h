#pragma once
// How a window and its components are stored: the window's own properties and one row per
// component, read by the window's constructor in creation order. A window's definition is
// a table of these rows (see mainwindow/window_definition.cpp).

#include "controls/vcl_types.h"

#include <QRect>

enum class ComponentKind : std::uint8_t { Shape, Label, Image, Edit, RadioButton, CheckBox, Timer };

struct FormDefinition {
  int left, top;
  int clientWidth, clientHeight;
  const char *caption;
  TColor color;
  TColor transparentColorValue;
  TFontDef font;
};

struct ComponentRow {
  const char *name;
  ComponentKind kind;
  // A label's stored size is that of its start-up caption; it sizes itself to its text.
  QRect bounds{};
  TColor color = clInfoBk;
  TFontDef font = kWindowFont;
  const char *caption = "";
  TShapeType shape = TShapeType::stRoundRect;
  bool visible = true;
  bool enabled = true;
  bool checked = false;
  const char *picture = nullptr; // resource path of the JPEG file
  int intervalMs = 0;
};
