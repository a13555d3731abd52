#pragma once
// A small form of a few controls, laid out so that every routing rule of the mouse router
// decides some point of it, without the calculator's window:
//
//   Panel   a rounded panel, its corners outside the figure on the form's own colour
//   Field   a text field on the panel
//   Box     a check box whose blank right part lies under Cover, a shape made after it
//   Radio   a disabled radio button on the panel
//   Lower   a shape, and Upper, a circle made after it, overlapping it
//   Tag     a label on the panel, and Hidden, a hidden shape made after it over it
//   Hole    a shape off the panel filled with the key colour: see-through inside its outline
//   Off     a disabled shape off the panel
//   Keyed   a check box off the panel on the key colour: see-through beside its caption
//
// The form's own colour is not the key, so the form itself takes what no control covers.

#include "controls/form.h"
#include "controls/label.h"
#include "controls/shape.h"
#include "controls/windowed_controls.h"

class BareForm : public TForm {
public:
  BareForm();

  TShape *Panel;
  TEdit *Field;
  TCheckBox *Box;
  TRadioButton *Radio;
  TShape *Cover;
  TShape *Lower;
  TShape *Upper;
  TLabel *Tag;
  TShape *Hidden;
  TShape *Hole;
  TShape *Off;
  TCheckBox *Keyed;

private:
  TShape *AddShape(const char *name, QRect bounds, TShapeType type, TColor fill);
};
