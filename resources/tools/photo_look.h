#pragma once
// What turns a clean drawing into something that passes for a small close-up photograph:
// uneven light, a soft focus, sensor grain, and the camera's own downscaling.

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>

#include <cstdint>

// A small deterministic generator, so that the tool writes the same pictures every run.
class Grain {
public:
  explicit Grain(std::uint64_t seed) : state_(seed) {}
  // Roughly normal, mean 0, standard deviation 1.
  double Next();

private:
  std::uint64_t state_;
};

// Darkens towards the corners around a lit spot (centre in relative 0..1 coordinates);
// edgeLevel is the brightness left at the farthest corner.
void AddUnevenLight(QImage &image, QPointF litSpot, double edgeLevel);

// Adds grey grain of the given standard deviation in 0..255 levels, plus a little
// colour grain at a quarter of it.
void AddGrain(QImage &image, Grain &grain, double sigma);

// A box blur of the given radius, run three times (close to a Gaussian).
void SoftenFocus(QImage &image, int radius);

// Scales the drawing down to the camera's size with area averaging.
QImage Shrink(const QImage &image, int size);

// Points the camera at a square scene `units` across, drawn `detail` times finer than the
// photograph, held `tiltDegrees` crooked: the painter then draws in scene units.
void PointCamera(QPainter &painter, int detail, double units, double tiltDegrees);

// Turns the finely drawn scene into the photograph: soft focus, sensor grain and uneven
// light on the detailed image, then the camera's downscaling and a little more grain.
struct Exposure {
  double grain;
  QPointF litSpot;
  double edgeLevel;
};
QImage Develop(QImage &detailed, int size, Grain &grain, const Exposure &exposure);

// The bright green bar drawn afterwards, straight, under a rectangle of the detailed image.
void MarkUnder(QImage &picture, const QRectF &onDetailed, int detailedSize);

// Text for a scene drawn `detail` times finer than its design units: the font's size is
// given in design pixels, and the text is drawn with its left end on a design baseline.
// Returns the ink's bounding box in design units.
QFont SceneFont(double pixelSize, int detail, bool bold = false, double stretchPercent = 100);
QRectF PrintSceneText(QPainter &painter, int detail, QPointF baseline, const QString &text,
                      const QFont &font, const QColor &colour);
