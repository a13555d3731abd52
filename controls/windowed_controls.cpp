#include "controls/windowed_controls.h"

#include "controls/application_style.h"
#include "controls/fonts.h"
#include "controls/whole_characters.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QProxyStyle>

#include <cstdlib>

namespace {
// The boxes were laid out for 13-pixel indicators with a narrow gap; the desktop
// style's larger ones would clip captions such as "NI-CD" in their 49-pixel controls.
class CompactIndicatorStyle : public QProxyStyle {
public:
  int pixelMetric(PixelMetric metric, const QStyleOption *option,
                  const QWidget *widget) const override {
    switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight: return 13;
    case PM_CheckBoxLabelSpacing:
    case PM_RadioButtonLabelSpacing: return 4;
    default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
  }
};

// Name, place and the window font: what every windowed control is given. What the
// control does not take of the mouse stays with it: the form routes every event itself.
void Place(QWidget &control, const QString &name, const QRect &bounds) {
  control.setObjectName(name);
  control.setGeometry(bounds);
  control.setFont(MakeFont(kWindowFont));
  control.setAttribute(Qt::WA_NoMousePropagation);
}

// A radio button or check box on the panel. It fills its own background (PaintBox).
void PlaceBox(QAbstractButton &box, const QString &name, const QRect &bounds) {
  Place(box, name, bounds);
  box.setStyle(&ApplicationStyle<CompactIndicatorStyle>());
}

// The background colour is looked up at each paint, as every control's is, so that a
// desktop colour follows a change of theme.
void PaintBox(QAbstractButton &box, TColor background) {
  QPainter painter(&box);
  painter.fillRect(box.rect(), background.Resolve());
}
} // namespace

TEdit::TEdit(QWidget *owner, const QString &name, const QRect &bounds) : QLineEdit(owner) {
  Place(*this, name, bounds);
  // The platform's usual field length, and the field's own: a paste of megabytes laid out
  // in one line, and quoted whole in an error box, would freeze the window for a minute and
  // take a gigabyte. What is cut off is only what the field would have had to take in,
  // and never half a character.
  setMaxLength(kMaxTextLength);
  setValidator(new WholeCharacters(kMaxTextLength, this));
  connect(this, &QLineEdit::textChanged, this, [this](const QString &text) {
    if (!KeepTextWhileDisabled(text)) {
      CountEdit(text);
    }
  });
}

void TEdit::changeEvent(QEvent *event) {
  if (event->type() == QEvent::EnabledChange && !isEnabled()) {
    textWhenDisabled_ = text();
    cursorWhenDisabled_ = cursorPosition();
  }
  QLineEdit::changeEvent(event);
}

bool TEdit::KeepTextWhileDisabled(const QString &newText) {
  if (isEnabled() || newText == textWhenDisabled_) {
    return false;
  }
  setText(textWhenDisabled_);
  setCursorPosition(cursorWhenDisabled_);
  return true;
}

void TEdit::CountEdit(const QString &newText) {
  if (restartingHistory_) {
    return;
  }
  const qsizetype changed = std::abs(newText.size() - lastLength_);
  lastLength_ = newText.size();
  // A replacement of equal length (a paste over a selection) still edited every character.
  editedSinceReset_ += (changed == 0 ? newText.size() : changed) + 1;
  if (editedSinceReset_ <= kUndoBudget) {
    return;
  }

  const int cursor = cursorPosition();
  const int selectionFrom = selectionStart();
  const int selectionLength = static_cast<int>(selectedText().size());
  restartingHistory_ = true;
  setText(newText); // setting the text is what clears a line edit's history
  if (selectionFrom >= 0) {
    setSelection(selectionFrom, selectionLength);
  } else {
    setCursorPosition(cursor);
  }
  restartingHistory_ = false;
  editedSinceReset_ = 0;
}

TRadioButton::TRadioButton(QWidget *owner, const QString &name, const QRect &bounds,
                           TColor background, const QString &caption, bool enabled)
    : QRadioButton(caption, owner), background_(background) {
  PlaceBox(*this, name, bounds);
  setEnabled(enabled);
  // A disabled button is not there for the mouse: what lies below takes the event.
  setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

TCheckBox::TCheckBox(QWidget *owner, const QString &name, const QRect &bounds, TColor background,
                     const QString &caption, bool checked)
    : QCheckBox(caption, owner), background_(background) {
  PlaceBox(*this, name, bounds);
  setTristate(false);
  setChecked(checked);
  // Every change of state, after it is stored: the user's by the mouse, Space or a screen
  // reader's Toggle (which emits no clicked()), and SetChecked's.
  connect(this, &QAbstractButton::toggled, this, [this] {
    if (OnClick) {
      OnClick(this);
    }
  });
}

void TRadioButton::paintEvent(QPaintEvent *event) {
  PaintBox(*this, background_);
  QRadioButton::paintEvent(event);
}

bool TCheckBox::hitButton(const QPoint &pos) const { return rect().contains(pos); }

void TCheckBox::paintEvent(QPaintEvent *event) {
  PaintBox(*this, background_);
  QCheckBox::paintEvent(event);
}

void TCheckBox::SetChecked(bool checked) { setChecked(checked); }
