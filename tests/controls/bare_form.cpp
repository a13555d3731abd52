/*
 * Builds the form the mouse router tests run on: a cream form whose key colour is fuchsia, with
 * twelve controls created in a fixed order so that later ones lie above earlier ones where their
 * rectangles meet. Every shape comes through AddShape. The label is also handed to
 * WatchForColourKeyChanges, while the edit, check boxes and radio button are not. Visibility and
 * enabled state are set right after each control is made, before the form is shown.
 */
#include "tests/controls/bare_form.h"

namespace {
const FormDefinition kBareForm{.left = 100,
                               .top = 100,
                               .clientWidth = 300,
                               .clientHeight = 200,
                               .caption = "Bare",
                               .color = clCream,
                               .transparentColorValue = clFuchsia,
                               .font = kWindowFont};
} // namespace

// Created in this order, and nothing raised: the later a control, the higher it lies for
// Qt, so a check box under a later shape shows that the router, not the stacking, decides.
BareForm::BareForm() : TForm(kBareForm) {
  // The router tests name every receiver by its object name, and they expect "Form" for the form
  // itself.
  setObjectName(QStringLiteral("Form"));
  Panel = AddShape("Panel", {10, 10, 180, 150}, TShapeType::stRoundRect, clMoneyGreen);
  Field = new TEdit(this, QStringLiteral("Field"), {20, 30, 80, 21});
  // Box spans x 20 to 119 and Cover, made later, spans x 100 to 159, so they meet on x 100 to 119
  // within Box's rows.
  Box = new TCheckBox(this, QStringLiteral("Box"), {20, 60, 100, 17}, clMoneyGreen,
                      QStringLiteral("Box"), false);
  Radio = new TRadioButton(this, QStringLiteral("Radio"), {20, 85, 80, 17}, clMoneyGreen,
                           QStringLiteral("Radio"), false);
  Cover = AddShape("Cover", {100, 55, 60, 30}, TShapeType::stRoundRect, clSkyBlue);
  Lower = AddShape("Lower", {30, 110, 60, 40}, TShapeType::stRoundRect, clRed);
  Upper = AddShape("Upper", {75, 115, 30, 30}, TShapeType::stCircle, clSkyBlue);
  Tag = new TLabel(this, QStringLiteral("Tag"), {130, 20}, clMoneyGreen, kWindowFont,
                   QStringLiteral("Tag"));
  WatchForColourKeyChanges(*Tag);
  // Hidden's rectangle, x 125 to 164 and y 15 to 39, lies over the label at 130,20; hiding it at
  // once leaves the label on top.
  Hidden = AddShape("Hidden", {125, 15, 40, 25}, TShapeType::stRoundRect, clRed);
  Hidden->setVisible(false);
  // Filled with the form's key colour, so only its outline differs from that colour.
  Hole = AddShape("Hole", {200, 20, 60, 60}, TShapeType::stRoundRect, clFuchsia);
  Off = AddShape("Off", {200, 120, 40, 40}, TShapeType::stRoundRect, clSkyBlue);
  Off->setEnabled(false);
  Keyed = new TCheckBox(this, QStringLiteral("Keyed"), {200, 90, 90, 17}, clFuchsia,
                        QStringLiteral("Keyed"), false);
}

TShape *BareForm::AddShape(const char *name, QRect bounds, TShapeType type, TColor fill) {
  // The outline is always black, and the name is read as Latin-1.
  auto *shape = new TShape(this, QString::fromLatin1(name), bounds, type, fill, clBlack);
  WatchForColourKeyChanges(*shape);
  return shape;
}
