/*
 * Holds the window's definition as constant tables in an anonymous namespace and hands them out
 * only through the four accessor functions at the end. kForm1 gives the window's own placement,
 * size, caption and colours; kComponents gives one row per component, each naming the TForm1
 * member it fills; kEvents ties handlers to components through the form1_events variant; kTabOrder
 * lists focus order. kEvents and kTabOrder name components by the same strings as the rows' .name
 * fields. The start-up captions are the Russian ones, matching CheckBox2 (RUS) being the box that
 * starts checked.
 */
#include "mainwindow/window_definition.h"

#include "mainwindow/unit1.h"
#include "resources/resource_paths.h"

namespace {
namespace E = form1_events;

// Fonts shared between rows: kTitleFont serves Label5, kResultFont serves Label1 and both results,
// Label4 and Label9, and kCalculateFont serves the Label6 caption.
constexpr TFontDef kTitleFont{"MS Sans Serif", 13, true};
constexpr TFontDef kResultFont{"MS Sans Serif", 19, false};
constexpr TFontDef kCalculateFont{"MS Sans Serif", 20, true};

// The window's start-up caption is the same text as the Label5 title, without the cell types;
// switching language rewrites it through CaptionTarget::WindowCaption.
const FormDefinition kForm1{.left = 238,
                            .top = 299,
                            .clientWidth = 707,
                            .clientHeight = 369,
                            .caption = "Расчёт времени зарядки",
                            .color = clFuchsia,
                            .transparentColorValue = clFuchsia,
                            .font = kWindowFont};

// One row per component, in creation order: later rows stack above earlier ones among
// the self-drawn controls; the standard controls (fields, buttons, boxes) lie above them all.
// clang-format off
const Form1ComponentRow kComponents[] = {
  // The panel
  {.name = "Shape1",  .member = &TForm1::Shape1, .bounds = {16, 16, 417, 265}, .color = clInfoBk, .shape = TShapeType::stRoundRect},
  // "Charge time:"
  {.name = "Label1",  .member = &TForm1::Label1, .bounds = {58, 162, 140, 24}, .font = kResultFont, .caption = "Время зарядки:"},
  // Capacity caption
  {.name = "Label2",  .member = &TForm1::Label2, .bounds = {42, 95, 118, 13},  .caption = "Ёмкость аккумов ma/h"},
  // Current caption
  {.name = "Label3",  .member = &TForm1::Label3, .bounds = {66, 122, 92, 13},  .caption = "Ток зарядки ma/h"},
  // Hours result
  {.name = "Label4",  .member = &TForm1::Label4, .bounds = {202, 162, 14, 24}, .font = kResultFont, .caption = "H"},
  // Title line
  {.name = "Label5",  .member = &TForm1::Label5, .bounds = {72, 24, 278, 16},  .font = kTitleFont, .caption = "Расчёт времени зарядки Ni-Cd & Ni-Mh"},
  // Close
  {.name = "Shape2",  .member = &TForm1::Shape2, .bounds = {392, 32, 25, 25},  .color = clRed, .shape = TShapeType::stRoundRect},
  // Minimise
  {.name = "Shape3",  .member = &TForm1::Shape3, .bounds = {360, 32, 25, 25},  .color = clMoneyGreen, .shape = TShapeType::stCircle},
  // Calculate control
  {.name = "Shape4",  .member = &TForm1::Shape4, .bounds = {128, 200, 193, 57}, .color = clSkyBlue, .shape = TShapeType::stRoundRect},
  // Calculate caption
  {.name = "Label6",  .member = &TForm1::Label6, .bounds = {168, 216, 104, 24}, .color = clSkyBlue, .font = kCalculateFont, .caption = "Расчитать"},
  // Help beside capacity
  {.name = "Label7",  .member = &TForm1::Label7, .bounds = {280, 96, 45, 13},  .caption = "Что это?"},
  // Help beside current
  {.name = "Label8",  .member = &TForm1::Label8, .bounds = {280, 120, 45, 13}, .caption = "Что это?"},
  // Charger photograph
  {.name = "Image1",  .member = &TForm1::Image1, .bounds = {360, 32, 193, 193}, .visible = false, .picture = resource_paths::kChargerLabelPhoto},
  // Cells photograph
  {.name = "Image2",  .member = &TForm1::Image2, .bounds = {360, 8, 193, 193},  .visible = false, .picture = resource_paths::kCellsPhoto},
  // Minutes result
  {.name = "Label9",  .member = &TForm1::Label9, .bounds = {262, 162, 16, 24}, .font = kResultFont, .caption = "M"},
  // Hours unit
  {.name = "Label10", .member = &TForm1::Label10, .bounds = {233, 168, 23, 13}, .caption = "Час."},
  // Minutes unit
  {.name = "Label11", .member = &TForm1::Label11, .bounds = {289, 168, 24, 13}, .caption = "Мин."},
  // Capacity, mAh
  {.name = "Edit1",   .member = &TForm1::Edit1, .bounds = {168, 93, 97, 21},  .color = clWindow},
  // Current, mA
  {.name = "Edit2",   .member = &TForm1::Edit2, .bounds = {168, 119, 96, 21}, .color = clWindow},
  // NI-CD, greyed
  {.name = "RadioButton1", .member = &TForm1::RadioButton1, .bounds = {82, 56, 49, 17},  .color = clCream, .caption = "NI-CD", .enabled = false},
  // NI-MH, greyed
  {.name = "RadioButton2", .member = &TForm1::RadioButton2, .bounds = {138, 56, 57, 17}, .color = clInfoBk, .caption = "NI-MH", .enabled = false},
  // ENG
  {.name = "CheckBox1", .member = &TForm1::CheckBox1, .bounds = {218, 56, 57, 17}, .color = clInfoBk, .caption = "ENG"},
  // RUS
  {.name = "CheckBox2", .member = &TForm1::CheckBox2, .bounds = {282, 56, 57, 17}, .color = clInfoBk, .caption = "RUS", .checked = true},
  // Drag offset refresh
  {.name = "Timer1",  .member = &TForm1::Timer1, .intervalMs = 100},
};

// Shape4 and Label6 both lead to the calculation because Label6 lies inside Shape4: Label6 spans x
// 168 to 272 and y 216 to 240, within Shape4's 128 to 321 and 200 to 257. Label6 comes later in
// kComponents, so it stacks above Shape4 and takes presses on the caption. Image1 and Image2 start
// hidden; Label7 and Label8 show them on a mouse move, and Shape1's handler hides them. Timer1
// ticks every 100 ms to refresh the drag offset.
const EventBinding kEvents[] = {
  {.component = "Form1",     .event = E::OnMouseMove{&TForm1::FormMouseMove}},
  {.component = "Shape1",    .event = E::OnMouseMove{&TForm1::Shape1MouseMove}},
  {.component = "Shape2",    .event = E::OnMouseDown{&TForm1::Shape2MouseDown}},
  {.component = "Shape3",    .event = E::OnMouseDown{&TForm1::Shape3MouseDown}},
  {.component = "Shape4",    .event = E::OnMouseDown{&TForm1::Shape4MouseDown}},
  {.component = "Label6",    .event = E::OnClick{&TForm1::Label6Click}},
  {.component = "Label7",    .event = E::OnMouseMove{&TForm1::Label7MouseMove}},
  {.component = "Label8",    .event = E::OnMouseMove{&TForm1::Label8MouseMove}},
  {.component = "CheckBox1", .event = E::OnClick{&TForm1::CheckBox1Click}},
  {.component = "CheckBox2", .event = E::OnClick{&TForm1::CheckBox2Click}},
  {.component = "Timer1",    .event = E::OnTimer{&TForm1::Timer1Timer}},
};
// clang-format on

const char *const kTabOrder[] = {"Edit1",        "Edit2",     "RadioButton1",
                                 "RadioButton2", "CheckBox1", "CheckBox2"};
} // namespace

// Each span views a static array, so it stays valid for the whole run and never needs freeing.
const FormDefinition &Form1Definition() { return kForm1; }
std::span<const Form1ComponentRow> Form1Components() { return kComponents; }
std::span<const EventBinding> Form1Events() { return kEvents; }
std::span<const char *const> Form1TabOrder() { return kTabOrder; }
