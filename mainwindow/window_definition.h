#pragma once
// The stored definition of the main window: its own properties, one row per
// component in creation order, and the event bindings. The one place that holds
// positions, sizes, colours, fonts and start-up captions.

#include "controls/vcl_types.h"

#include <QRect>

#include <span>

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

enum class EventKind : std::uint8_t { OnMouseMove, OnMouseDown, OnClick, OnTimer };

class TForm1;
struct EventBinding {
  const char *component; // "Form1" is the window itself
  EventKind event;
  // Exactly one of these is set, matching the event's kind.
  void (TForm1::*mouseMove)(QObject *, TShiftState, int, int) = nullptr;
  void (TForm1::*mouseDown)(QObject *, TMouseButton, TShiftState, int, int) = nullptr;
  void (TForm1::*notify)(QObject *) = nullptr;
};

const FormDefinition &Form1Definition();
std::span<const ComponentRow> Form1Components();
std::span<const EventBinding> Form1Events();
// Edit1, Edit2, then the radio buttons and check boxes.
std::span<const char *const> Form1TabOrder();
