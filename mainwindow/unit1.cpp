#include "mainwindow/unit1.h"

#include "controls/regional_settings.h"
#include "shell/guarded.h"

#include <QEvent>
#include <QFile>

#include <functional>
#include <stdexcept>

TForm1 *Form1 = nullptr;

namespace {
QByteArray ReadResource(const char *path) {
  QFile file(QString::fromLatin1(path));
  if (!file.open(QIODevice::ReadOnly)) {
    return {};
  }
  return file.readAll();
}
} // namespace

TForm1::TForm1(TTimer::TimerSource &timers) : TForm(Form1Definition()) {
  setObjectName(QStringLiteral("Form1"));
  for (const ComponentRow &row : Form1Components()) {
    CreateComponent(row, timers);
  }

  Edit1 = Component<TEdit>("Edit1");
  Edit2 = Component<TEdit>("Edit2");
  RadioButton1 = Component<TRadioButton>("RadioButton1");
  RadioButton2 = Component<TRadioButton>("RadioButton2");
  Label1 = Component<TLabel>("Label1");
  Label2 = Component<TLabel>("Label2");
  Label3 = Component<TLabel>("Label3");
  Label4 = Component<TLabel>("Label4");
  CheckBox1 = Component<TCheckBox>("CheckBox1");
  CheckBox2 = Component<TCheckBox>("CheckBox2");
  Timer1 = Component<TTimer>("Timer1");
  Shape1 = Component<TShape>("Shape1");
  Label5 = Component<TLabel>("Label5");
  Shape2 = Component<TShape>("Shape2");
  Shape3 = Component<TShape>("Shape3");
  Shape4 = Component<TShape>("Shape4");
  Label6 = Component<TLabel>("Label6");
  Label7 = Component<TLabel>("Label7");
  Label8 = Component<TLabel>("Label8");
  Image1 = Component<TImage>("Image1");
  Image2 = Component<TImage>("Image2");
  Label9 = Component<TLabel>("Label9");
  Label10 = Component<TLabel>("Label10");
  Label11 = Component<TLabel>("Label11");

  const auto tabOrder = Form1TabOrder();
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
  if (Form1 == this) {
    Form1 = nullptr;
  }
}

template <class T> T *TForm1::Component(const char *name) {
  T *component = findChild<T *>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
  if (!component) {
    throw std::logic_error(std::string("window definition lacks ") + name);
  }
  return component;
}

void TForm1::CreateComponent(const ComponentRow &row, TTimer::TimerSource &timers) {
  const QString name = QString::fromLatin1(row.name);
  const QString caption = QString::fromUtf8(row.caption);
  QWidget *control = nullptr;
  switch (row.kind) {
  case ComponentKind::Shape:
    control = new TShape(this, name, row.bounds, row.shape, row.color, clBlack);
    break;
  case ComponentKind::Label:
    control = new TLabel(this, name, row.bounds.topLeft(), row.color, row.font, caption);
    break;
  case ComponentKind::Image:
    control = new TImage(this, name, row.bounds, ReadResource(row.picture));
    break;
  case ComponentKind::Edit: control = new TEdit(this, name, row.bounds); break;
  case ComponentKind::RadioButton:
    control = new TRadioButton(this, name, row.bounds, row.color, caption, row.enabled);
    break;
  case ComponentKind::CheckBox:
    control = new TCheckBox(this, name, row.bounds, row.color, caption, row.checked);
    break;
  case ComponentKind::Timer: new TTimer(this, name, row.intervalMs, timers); return;
  }
  control->setVisible(row.visible);
  if (dynamic_cast<TGraphicControl *>(control)) {
    WatchForColourKeyChanges(*control);
  } else {
    control->raise(); // windowed controls lie above every self-drawn one
  }
}

void TForm1::BindEvent(const EventBinding &binding) {
  using std::placeholders::_1, std::placeholders::_2, std::placeholders::_3, std::placeholders::_4,
      std::placeholders::_5;
  const QString name = QString::fromLatin1(binding.component);
  QObject *component = name == objectName() ? this : Component<QObject>(binding.component);

  switch (binding.event) {
  case EventKind::OnMouseMove: {
    TMouseMoveEvent handler = Guarded(std::bind(binding.mouseMove, this, _1, _2, _3, _4));
    if (component == this) {
      OnMouseMove = handler;
    } else {
      dynamic_cast<TGraphicControl &>(*component).OnMouseMove = handler;
    }
    break;
  }
  case EventKind::OnMouseDown:
    dynamic_cast<TGraphicControl &>(*component).OnMouseDown =
        Guarded(std::bind(binding.mouseDown, this, _1, _2, _3, _4, _5));
    break;
  case EventKind::OnClick: {
    TNotifyEvent handler = Guarded(std::bind(binding.notify, this, _1));
    if (auto *box = dynamic_cast<TCheckBox *>(component)) {
      box->OnClick = handler;
    } else {
      dynamic_cast<TGraphicControl &>(*component).OnClick = handler;
    }
    break;
  }
  case EventKind::OnTimer:
    dynamic_cast<TTimer &>(*component).OnTimer = Guarded(std::bind(binding.notify, this, _1));
    break;
  }
}

void TForm1::changeEvent(QEvent *event) {
  if (event->type() == QEvent::LocaleChange) {
    RereadDecimalSeparator();
  }
  TForm::changeEvent(event);
}
