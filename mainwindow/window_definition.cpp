#include "mainwindow/window_definition.h"

#include "mainwindow/unit1.h"

namespace {
using K = ComponentKind;
using E = EventKind;

constexpr TFontDef kTitleFont{"MS Sans Serif", 13, true};
constexpr TFontDef kResultFont{"MS Sans Serif", 19, false};
constexpr TFontDef kCalculateFont{"MS Sans Serif", 20, true};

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
const ComponentRow kComponents[] = {
  // The panel
  {.name = "Shape1",  .kind = K::Shape, .bounds = {16, 16, 417, 265}, .color = clInfoBk, .shape = TShapeType::stRoundRect},
  // "Charge time:"
  {.name = "Label1",  .kind = K::Label, .bounds = {58, 162, 140, 24}, .font = kResultFont, .caption = "Время зарядки:"},
  // Capacity caption
  {.name = "Label2",  .kind = K::Label, .bounds = {42, 95, 118, 13},  .caption = "Ёмкость аккумов ma/h"},
  // Current caption
  {.name = "Label3",  .kind = K::Label, .bounds = {66, 122, 92, 13},  .caption = "Ток зарядки ma/h"},
  // Hours result
  {.name = "Label4",  .kind = K::Label, .bounds = {202, 162, 14, 24}, .font = kResultFont, .caption = "H"},
  // Title line
  {.name = "Label5",  .kind = K::Label, .bounds = {72, 24, 278, 16},  .font = kTitleFont, .caption = "Расчёт времени зарядки Ni-Cd & Ni-Mh"},
  // Close
  {.name = "Shape2",  .kind = K::Shape, .bounds = {392, 32, 25, 25},  .color = clRed, .shape = TShapeType::stRoundRect},
  // Minimise
  {.name = "Shape3",  .kind = K::Shape, .bounds = {360, 32, 25, 25},  .color = clMoneyGreen, .shape = TShapeType::stCircle},
  // Calculate control
  {.name = "Shape4",  .kind = K::Shape, .bounds = {128, 200, 193, 57}, .color = clSkyBlue, .shape = TShapeType::stRoundRect},
  // Calculate caption
  {.name = "Label6",  .kind = K::Label, .bounds = {168, 216, 104, 24}, .color = clSkyBlue, .font = kCalculateFont, .caption = "Расчитать"},
  // Help beside capacity
  {.name = "Label7",  .kind = K::Label, .bounds = {280, 96, 45, 13},  .caption = "Что это?"},
  // Help beside current
  {.name = "Label8",  .kind = K::Label, .bounds = {280, 120, 45, 13}, .caption = "Что это?"},
  // Charger photograph
  {.name = "Image1",  .kind = K::Image, .bounds = {360, 32, 193, 193}, .visible = false, .picture = ":/pictures/image1.jpg"},
  // Cells photograph
  {.name = "Image2",  .kind = K::Image, .bounds = {360, 8, 193, 193},  .visible = false, .picture = ":/pictures/image2.jpg"},
  // Minutes result
  {.name = "Label9",  .kind = K::Label, .bounds = {262, 162, 16, 24}, .font = kResultFont, .caption = "M"},
  // Hours unit
  {.name = "Label10", .kind = K::Label, .bounds = {233, 168, 23, 13}, .caption = "Час."},
  // Minutes unit
  {.name = "Label11", .kind = K::Label, .bounds = {289, 168, 24, 13}, .caption = "Мин."},
  // Capacity, mAh
  {.name = "Edit1",   .kind = K::Edit,  .bounds = {168, 93, 97, 21},  .color = clWindow},
  // Current, mA
  {.name = "Edit2",   .kind = K::Edit,  .bounds = {168, 119, 96, 21}, .color = clWindow},
  // NI-CD, greyed
  {.name = "RadioButton1", .kind = K::RadioButton, .bounds = {82, 56, 49, 17},  .color = clCream, .caption = "NI-CD", .enabled = false},
  // NI-MH, greyed
  {.name = "RadioButton2", .kind = K::RadioButton, .bounds = {138, 56, 57, 17}, .color = clInfoBk, .caption = "NI-MH", .enabled = false},
  // ENG
  {.name = "CheckBox1", .kind = K::CheckBox, .bounds = {218, 56, 57, 17}, .color = clInfoBk, .caption = "ENG"},
  // RUS
  {.name = "CheckBox2", .kind = K::CheckBox, .bounds = {282, 56, 57, 17}, .color = clInfoBk, .caption = "RUS", .checked = true},
  // Drag offset refresh
  {.name = "Timer1",  .kind = K::Timer, .intervalMs = 100},
};

const EventBinding kEvents[] = {
  {.component = "Form1",     .event = E::OnMouseMove, .mouseMove = &TForm1::FormMouseMove},
  {.component = "Shape1",    .event = E::OnMouseMove, .mouseMove = &TForm1::Shape1MouseMove},
  {.component = "Shape2",    .event = E::OnMouseDown, .mouseDown = &TForm1::Shape2MouseDown},
  {.component = "Shape3",    .event = E::OnMouseDown, .mouseDown = &TForm1::Shape3MouseDown},
  {.component = "Shape4",    .event = E::OnMouseDown, .mouseDown = &TForm1::Shape4MouseDown},
  {.component = "Label6",    .event = E::OnClick,     .notify = &TForm1::Label6Click},
  {.component = "Label7",    .event = E::OnMouseMove, .mouseMove = &TForm1::Label7MouseMove},
  {.component = "Label8",    .event = E::OnMouseMove, .mouseMove = &TForm1::Label8MouseMove},
  {.component = "CheckBox1", .event = E::OnClick,     .notify = &TForm1::CheckBox1Click},
  {.component = "CheckBox2", .event = E::OnClick,     .notify = &TForm1::CheckBox2Click},
  {.component = "Timer1",    .event = E::OnTimer,     .notify = &TForm1::Timer1Timer},
};
// clang-format on

const char *const kTabOrder[] = {"Edit1",        "Edit2",     "RadioButton1",
                                 "RadioButton2", "CheckBox1", "CheckBox2"};
} // namespace

const FormDefinition &Form1Definition() { return kForm1; }
std::span<const ComponentRow> Form1Components() { return kComponents; }
std::span<const EventBinding> Form1Events() { return kEvents; }
std::span<const char *const> Form1TabOrder() { return kTabOrder; }
