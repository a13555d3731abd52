#include "controls/see_through_overlay.h"

#include "controls/form.h"

#include <QAccessible>
#include <QPainter>
#include <gtest/gtest.h>

#include <functional>

namespace {
constexpr QRgb kKey = qRgb(255, 0, 255);
constexpr QRgb kPanel = qRgb(255, 0, 0);
constexpr QRgb kClear = 0; // transparent black, as CompositionMode_Clear leaves it
const QRect kPanelRect(10, 10, 30, 20);

// A window or control that fills its rectangle with one colour.
class Filled : public QWidget {
public:
  Filled(QWidget *owner, const QRect &bounds, QRgb colour) : QWidget(owner), colour_(colour) {
    setGeometry(bounds);
  }

protected:
  void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), QColor(colour_)); }

private:
  QRgb colour_;
};

QImage Rendered(QWidget &window) {
  QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  window.render(&image);
  return image;
}

// The number of pixels that differ from what `expected` says, each reported.
int Mismatches(const QImage &image, const std::function<QRgb(QPoint)> &expected) {
  int found = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb want = expected({x, y});
      if (image.pixel(x, y) != want && ++found <= 5) {
        ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << image.pixel(x, y)
                      << " instead of " << want;
      }
    }
  }
  return found;
}

// A key-coloured window with a red panel; a key-coloured control over the panel's right,
// created after the overlay, as the window's own controls are.
struct KeyedWindow {
  Filled window{nullptr, QRect(0, 0, 100, 60), kKey};
  Filled panel{&window, kPanelRect, kPanel};
  SeeThroughOverlay *overlay = new SeeThroughOverlay(window);
  Filled later{&window, QRect(30, 10, 40, 40), kKey};

  KeyedWindow() {
    overlay->SetDrawn(QRegion(kPanelRect.adjusted(0, 0, -10, 0)));
    window.show();
  }
};

TEST(SeeThroughOverlay, ClearsEveryPixelOutsideTheDrawnRegionOnceOverEveryControl) {
  KeyedWindow keyed;
  const QRect drawn = kPanelRect.adjusted(0, 0, -10, 0);
  // Below a control created after it, the overlay cannot clear what that control paints.
  EXPECT_EQ(Rendered(keyed.window).pixel(50, 40), kKey | 0xff000000);

  keyed.overlay->Cover();
  EXPECT_EQ(keyed.overlay->geometry(), keyed.window.rect());
  EXPECT_EQ(Mismatches(Rendered(keyed.window),
                       [&](QPoint p) { return drawn.contains(p) ? kPanel | 0xff000000 : kClear; }),
            0);
}

TEST(SeeThroughOverlay, ClearsNothingWhileSuspendedSoTheKeyCanBeFound) {
  KeyedWindow keyed;
  keyed.overlay->Cover();
  keyed.overlay->SetSuspended(true);
  const QRect visiblePanel = kPanelRect.adjusted(0, 0, -10, 0); // `later` covers the rest
  EXPECT_EQ(
      Mismatches(Rendered(keyed.window),
                 [&](QPoint p) { return (visiblePanel.contains(p) ? kPanel : kKey) | 0xff000000; }),
      0);
}

TEST(SeeThroughOverlay, ClearsByTheRegionLastSet) {
  KeyedWindow keyed;
  keyed.overlay->Cover();
  const QRect picture(30, 10, 40, 40); // say the key update found `later` drawn after all
  keyed.overlay->SetDrawn(QRegion(picture));
  EXPECT_EQ(Mismatches(Rendered(keyed.window),
                       [&](QPoint p) { return picture.contains(p) ? kKey | 0xff000000 : kClear; }),
            0);
}

// Readers list the form's controls; the overlay draws nothing they could tell of.
TEST(SeeThroughOverlay, IsNoControlForAssistiveTechnology) {
  const FormDefinition definition{.left = 0,
                                  .top = 0,
                                  .clientWidth = 100,
                                  .clientHeight = 60,
                                  .caption = "Form",
                                  .color = clFuchsia,
                                  .transparentColorValue = clFuchsia,
                                  .font = kWindowFont};
  TForm form(definition);
  auto *before = new Filled(&form, kPanelRect, kPanel);
  auto *overlay = new SeeThroughOverlay(form);
  auto *after = new Filled(&form, QRect(50, 10, 20, 20), kPanel); // not yet covered

  QAccessibleInterface *frame = QAccessible::queryAccessibleInterface(&form);
  ASSERT_EQ(frame->childCount(), 2);
  EXPECT_EQ(frame->child(0)->object(), before);
  EXPECT_EQ(frame->child(1)->object(), after);
  EXPECT_EQ(frame->indexOfChild(QAccessible::queryAccessibleInterface(before)), 0);
  EXPECT_EQ(frame->indexOfChild(QAccessible::queryAccessibleInterface(after)), 1);
  EXPECT_EQ(frame->indexOfChild(QAccessible::queryAccessibleInterface(overlay)), -1);
}
} // namespace
