#pragma once
// A filled figure with a one-pixel outline: a rounded rectangle or a circle.

#include "controls/graphic_control.h"

class TShape : public TGraphicControl {
public:
  TShape(QWidget *owner, const QString &name, const QRect &bounds, TShapeType shape, TColor fill,
         TColor outline);

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  TShapeType shape_;
  TColor fill_;
  TColor outline_;
};
