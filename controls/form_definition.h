#pragma once
// How a window and its components are stored: the window's own properties and one row per
// component, read by the window's constructor in creation order: each row creates one
// control and fills the window's member it names. A window's definition is
// a table of these rows (see mainwindow/window_definition.cpp).

#include "controls/vcl_types.h"

#include <QRect>

#include <variant>

class TShape;
class TLabel;
class TImage;
class TEdit;
class TRadioButton;
class TCheckBox;
class TTimer;

// The member of the window a row's component is stored in. Its type says what the row
// creates, so a row cannot name one kind of control and fill a member of another.
template <class Form>
using ComponentMember =
    std::variant<TShape * Form::*, TLabel * Form::*, TImage * Form::*, TEdit * Form::*,
                 TRadioButton * Form::*, TCheckBox * Form::*, TTimer * Form::*>;

struct FormDefinition {
  int left, top;
  int clientWidth, clientHeight;
  const char *caption;
  TColor color;
  TColor transparentColorValue;
  TFontDef font;
};

template <class Form> struct ComponentRow {
  const char *name;
  ComponentMember<Form> member;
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
