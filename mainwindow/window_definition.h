#pragma once
// The stored definition of the calculator's window: its own properties, one row per
// component in creation order, the event bindings and the tab order. The one place that
// holds positions, sizes, colours, fonts and start-up captions.

#include "controls/form_definition.h"

#include <span>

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
