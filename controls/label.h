#pragma once
// A line of text on an opaque background that sizes itself to its caption. An
// ampersand underlines the character after it; two in a row draw one.

#include "controls/graphic_control.h"

#include <QList>
#include <QPointer>

class TLabel : public TGraphicControl {
public:
  TLabel(QWidget *owner, const QString &name, QPoint position, TColor background,
         const TFontDef &font, const QString &caption);

  const QString &Caption() const { return caption_; }
  // Replaces the text; the label keeps its left and top and takes the size of the text.
  void SetCaption(const QString &caption);

  // The caption as a reader hears it: ampersands resolved.
  static QString DisplayText(const QString &caption);

  // The label names this control (a text field) for assistive technology, now and
  // after every change of caption.
  void Names(QWidget &control);

protected:
  void paintEvent(QPaintEvent *event) override;
  void changeEvent(QEvent *event) override;

private:
  void FitToCaption();

  void AnnounceCaption();

  TColor background_;
  QString caption_;
  QList<QPointer<QWidget>> named_;
};
