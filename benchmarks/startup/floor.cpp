// The floor the calculator's start-up and idle cost are measured against: what Qt 6
// Widgets itself costs for a frameless window of the same size and place, holding as many
// labels, fields and boxes, with a 100 ms timer that reads the cursor. Nothing else: no
// shape mask, no self-drawn controls, no pictures, no resources.

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QRadioButton>
#include <QRect>
#include <QTimer>
#include <QWidget>

namespace {
struct Placed {
  const char *text;
  QRect bounds;
};

// Eleven labels with texts of the same kind and length as the calculator's.
constexpr Placed kLabels[] = {
    {"Время зарядки:", {58, 162, 140, 24}},
    {"Ёмкость аккумов ma/h", {42, 95, 118, 13}},
    {"Ток зарядки ma/h", {66, 122, 92, 13}},
    {"H", {202, 162, 14, 24}},
    {"Расчёт времени зарядки Ni-Cd & Ni-Mh", {72, 24, 278, 16}},
    {"Расчитать", {168, 216, 104, 24}},
    {"Что это?", {280, 96, 45, 13}},
    {"Что это?", {280, 120, 45, 13}},
    {"M", {262, 162, 16, 24}},
    {"Час.", {233, 168, 23, 13}},
    {"Мин.", {289, 168, 24, 13}},
};
constexpr QRect kFields[] = {{168, 93, 97, 21}, {168, 119, 96, 21}};
constexpr Placed kRadioButtons[] = {{"NI-CD", {82, 56, 49, 17}}, {"NI-MH", {138, 56, 57, 17}}};
constexpr Placed kCheckBoxes[] = {{"ENG", {218, 56, 57, 17}}, {"RUS", {282, 56, 57, 17}}};

template <class Control> Control *Place(QWidget &window, const QRect &bounds, Control *control) {
  control->setParent(&window);
  control->setGeometry(bounds);
  return control;
}
} // namespace

int main(int argc, char **argv) {
  QApplication application(argc, argv);

  QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
  window.setWindowTitle(QString::fromUtf8("Расчёт времени зарядки"));
  window.setFixedSize(707, 369);
  window.move(238, 299);

  for (const Placed &label : kLabels) {
    Place(window, label.bounds, new QLabel(QString::fromUtf8(label.text)));
  }
  for (const QRect &field : kFields) {
    Place(window, field, new QLineEdit);
  }
  for (const Placed &radio : kRadioButtons) {
    Place(window, radio.bounds, new QRadioButton(QString::fromUtf8(radio.text)))->setEnabled(false);
  }
  for (const Placed &box : kCheckBoxes) {
    Place(window, box.bounds, new QCheckBox(QString::fromUtf8(box.text)));
  }

  QPoint lastCursor;
  QTimer cursorTimer;
  QObject::connect(&cursorTimer, &QTimer::timeout, [&lastCursor] { lastCursor = QCursor::pos(); });
  cursorTimer.start(100);

  window.show();
  return QApplication::exec();
}
