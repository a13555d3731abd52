#pragma once
// A picture drawn at its own size from the control's top-left corner, opaque. The
// JPEG is decoded at its first paint, so a picture never shown costs nothing.

#include "controls/graphic_control.h"
#include "controls/jpeg_picture.h"

class TImage : public TGraphicControl {
public:
  TImage(QWidget *owner, const QString &name, const QRect &bounds, QByteArray jpegFile);

  const JpegPicture &Picture() const { return picture_; }

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  JpegPicture picture_;
};
