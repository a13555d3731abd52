#pragma once
// The stored definition of the calculator's window: its own properties, one row per
// component in creation order, the event bindings and the tab order. The one place that
// holds positions, sizes, colours, fonts and start-up captions.

#include "controls/form_definition.h"

#include <span>
#include <variant>

class TForm1;

// The events a handler can be bound to, each holding a handler of its own signature.
namespace form1_events {
struct OnMouseMove {
  void (TForm1::*handler)(QObject *Sender, TShiftState Shift, int X, int Y);
};
struct OnMouseDown {
  void (TForm1::*handler)(QObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
};
struct OnClick {
  void (TForm1::*handler)(QObject *Sender);
};
struct OnTimer {
  void (TForm1::*handler)(QObject *Sender);
};
} // namespace form1_events

using Form1Event = std::variant<form1_events::OnMouseMove, form1_events::OnMouseDown,
                                form1_events::OnClick, form1_events::OnTimer>;

struct EventBinding {
  const char *component; // "Form1" is the window itself
  Form1Event event;
};

using Form1ComponentRow = ComponentRow<TForm1>;

const FormDefinition &Form1Definition();
std::span<const Form1ComponentRow> Form1Components();
std::span<const EventBinding> Form1Events();
// Edit1, Edit2, then the radio buttons and check boxes.
std::span<const char *const> Form1TabOrder();
