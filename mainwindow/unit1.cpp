/*
 * Builds the main window from the window definition's rows, each filling the member it names. The
 * constructor then chains the tab order, attaches the event bindings through guarded wrappers, and
 * sets up accessibility, the timer and dragging. Components are found again by object name among
 * the form's direct children only.
 */
#include "mainwindow/unit1.h"

#include "controls/regional_settings.h"
#include "resources/read_resource.h"
#include "shell/guarded.h"

#include <QEvent>

#include <functional>
#include <stdexcept>
#include <type_traits>
#include <variant>

TForm1 *Form1 = nullptr;

namespace {
// The control a row creates, by the type of the member it fills (a timer needs the
// timer source, and is made where that is).
TShape *Create(TShape *TForm1::*, TForm1 &form, const Form1ComponentRow &row) {
  // The member pointer only picks the overload by its type; its value is unused.
  return new TShape(&form, QString::fromLatin1(row.name), row.bounds, row.shape, row.color,
                    clBlack);
}
TLabel *Create(TLabel *TForm1::*, TForm1 &form, const Form1ComponentRow &row) {
  // A label takes only the top-left corner of its bounds.
  return new TLabel(&form, QString::fromLatin1(row.name), row.bounds.topLeft(), row.color, row.font,
                    QString::fromUtf8(row.caption));
}
TImage *Create(TImage *TForm1::*, TForm1 &form, const Form1ComponentRow &row) {
  return new TImage(&form, QString::fromLatin1(row.name), row.bounds, ReadResource(row.picture));
}
TEdit *Create(TEdit *TForm1::*, TForm1 &form, const Form1ComponentRow &row) {
  return new TEdit(&form, QString::fromLatin1(row.name), row.bounds);
}
TRadioButton *Create(TRadioButton *TForm1::*, TForm1 &form, const Form1ComponentRow &row) {
  return new TRadioButton(&form, QString::fromLatin1(row.name), row.bounds, row.color,
                          QString::fromUtf8(row.caption), row.enabled);
}
TCheckBox *Create(TCheckBox *TForm1::*, TForm1 &form, const Form1ComponentRow &row) {
  return new TCheckBox(&form, QString::fromLatin1(row.name), row.bounds, row.color,
                       QString::fromUtf8(row.caption), row.checked);
}
} // namespace

TForm1::TForm1(TTimer::TimerSource &timers) : TForm(Form1Definition()) {
  setObjectName(QStringLiteral("Form1"));
  for (const Form1ComponentRow &row : Form1Components()) {
    CreateComponent(row, timers);
  }

  const auto tabOrder = Form1TabOrder();
  // Links each pair of neighbours: A, B, C gives A→B and B→C. Fewer than two names link nothing.
  for (std::size_t i = 1; i < tabOrder.size(); ++i) {
    setTabOrder(Component<QWidget>(tabOrder[i - 1]), Component<QWidget>(tabOrder[i]));
  }

  // Bound only now that everything is built, so no handler runs during construction.
  for (const EventBinding &binding : Form1Events()) {
    BindEvent(binding);
  }

  DescribeForAssistiveTechnology();
  LetTimer1SleepWhileNothingMoves();
  LetCompositorDragBy(*Shape1);
  Edit1->setFocus(); // where the focus lands once the window first becomes active
}

TForm1::~TForm1() {
  // Clears the global only while it still points at this window.
  if (Form1 == this) {
    Form1 = nullptr;
  }
}

template <class T> T *TForm1::Component(const char *name) {
  // A missing name throws rather than returning null, so a definition naming an absent component
  // fails during construction.
  T *component = findChild<T *>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
  if (!component) {
    throw std::logic_error(std::string("window definition lacks ") + name);
  }
  return component;
}

void TForm1::CreateComponent(const Form1ComponentRow &row, TTimer::TimerSource &timers) {
  std::visit(
      [&](auto member) {
        using Control = std::remove_pointer_t<std::remove_reference_t<decltype(this->*member)>>;
        if constexpr (std::is_same_v<Control, TTimer>) {
          // Timers take the timer source and an interval, and get no visibility or stacking.
          this->*member = new TTimer(this, QString::fromLatin1(row.name), row.intervalMs, timers);
        } else {
          Control *control = Create(member, *this, row);
          this->*member = control;
          control->setVisible(row.visible);
          if constexpr (std::is_base_of_v<TGraphicControl, Control>) {
            WatchForColourKeyChanges(*control);
          } else {
            control->raise(); // windowed controls lie above every self-drawn one
          }
        }
      },
      row.member);
}

void TForm1::BindEvent(const EventBinding &binding) {
  using std::placeholders::_1, std::placeholders::_2, std::placeholders::_3, std::placeholders::_4,
      std::placeholders::_5;
  // A binding naming the form itself attaches to the window; any other name must be a direct
  // child.
  QObject *component = QString::fromLatin1(binding.component) == objectName()
                           ? this
                           : Component<QObject>(binding.component);
  std::visit(
      [&](const auto &event) {
        using Event = std::decay_t<decltype(event)>;
        if constexpr (std::is_same_v<Event, form1_events::OnMouseMove>) {
          // Only mouse moves may target the form. The other kinds cast to a control type, and a
          // reference dynamic_cast throws std::bad_cast on a mismatch.
          TMouseMoveEvent handler = GuardedInput(std::bind(event.handler, this, _1, _2, _3, _4));
          if (component == this) {
            OnMouseMove = handler;
          } else {
            dynamic_cast<TGraphicControl &>(*component).OnMouseMove = handler;
          }
        } else if constexpr (std::is_same_v<Event, form1_events::OnMouseDown>) {
          dynamic_cast<TGraphicControl &>(*component).OnMouseDown =
              GuardedInput(std::bind(event.handler, this, _1, _2, _3, _4, _5));
        } else if constexpr (std::is_same_v<Event, form1_events::OnClick>) {
          TNotifyEvent handler = GuardedInput(std::bind(event.handler, this, _1));
          // Check boxes carry their own OnClick; any other click target must be a graphic control.
          if (auto *box = dynamic_cast<TCheckBox *>(component)) {
            box->OnClick = handler;
          } else {
            dynamic_cast<TGraphicControl &>(*component).OnClick = handler;
          }
        } else {
          // Any event kind not handled above fails to compile here.
          static_assert(std::is_same_v<Event, form1_events::OnTimer>);
          dynamic_cast<TTimer &>(*component).OnTimer = Guarded(std::bind(event.handler, this, _1));
        }
      },
      binding.event);
}

void TForm1::changeEvent(QEvent *event) {
  if (event->type() == QEvent::LocaleChange) {
    // The decimal separator is reread before the base class handles the locale change.
    RereadDecimalSeparator();
  }
  TForm::changeEvent(event);
}
