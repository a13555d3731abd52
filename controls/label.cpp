/*
 * Sizes the label to its caption, measured with the same flags it is painted with, so the size and
 * the drawing agree. A caption change refits the label, repaints it and pushes the ampersand-free
 * text as the accessible name to the label and to every named control that still exists.
 */
#include "controls/label.h"

#include "controls/fonts.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>

namespace {
// Shared by FitToCaption and paintEvent: measuring with other flags, such as multi-line, would
// size the label for text it does not draw.
constexpr int kTextFlags =
    Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextExpandTabs | Qt::TextSingleLine;
}

TLabel::TLabel(QWidget *owner, const QString &name, QPoint position, TColor background,
               const TFontDef &font, const QString &caption)
    : TGraphicControl(owner, name, QRect(position, QSize(1, 1))), background_(background),
      caption_(caption) {
  setFont(MakeFont(font));
  FitToCaption();
  setAccessibleName(DisplayText(caption_));
  AccessibleRole = QAccessible::StaticText;
}

void TLabel::SetCaption(const QString &caption) {
  // An unchanged caption returns early, so it raises no resize, repaint or name-change event.
  if (caption == caption_) {
    return;
  }
  caption_ = caption;
  FitToCaption();
  update();
  AnnounceCaption();
}

void TLabel::Names(QWidget &control) {
  named_.append(&control);
  control.setAccessibleName(DisplayText(caption_));
}

// A screen reader hears the new text, results included (a name change is an event).
void TLabel::AnnounceCaption() {
  const QString name = DisplayText(caption_);
  setAccessibleName(name);
  for (QWidget *control : std::as_const(named_)) {
    if (control) {
      control->setAccessibleName(name);
    }
  }
}

QString TLabel::DisplayText(const QString &caption) {
  QString text;
  text.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    // An ampersand is dropped and the character after it kept: "&&File" gives "&File" and "S&ave"
    // gives "Save"; a trailing ampersand has no successor and stays.
    if (caption[i] == u'&' && i + 1 < caption.size()) {
      ++i;
    }
    text += caption[i];
  }
  return text;
}

// An empty caption still measures as one blank, so the label never collapses.
void TLabel::FitToCaption() {
  const QString measured = caption_.isEmpty() ? QStringLiteral(" ") : caption_;
  resize(fontMetrics().size(kTextFlags, measured));
}

void TLabel::changeEvent(QEvent *event) {
  if (event->type() == QEvent::FontChange) {
    FitToCaption();
  }
  TGraphicControl::changeEvent(event);
}

void TLabel::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.fillRect(rect(), background_.Resolve());
  painter.setPen(QGuiApplication::palette().color(QPalette::Active, QPalette::WindowText));
  painter.drawText(rect(), kTextFlags, caption_);
}
