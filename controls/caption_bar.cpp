/*
 * Draws a title bar as a child widget along the top of a frameless window and keeps it in step
 * with that window through an event filter installed on it. GiveCaptionBar removes the system
 * frame and creates the bar, which pushes the window layout's top margin down by its own height so
 * the content sits below it. Resizing the window resizes the bar, title and activation changes
 * repaint it, and a lost frameless hint is restored. A left press on the close mark arms closing,
 * which a release on the same mark completes; a press elsewhere hands the drag to the window
 * system.
 */
#include "controls/caption_bar.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <QWindow>

namespace {
constexpr int kPadding = 6; // around the title, as much as a desktop's bar leaves

class CaptionBar : public QWidget {
public:
  explicit CaptionBar(QWidget &window) : QWidget(&window), window_(window) {
    setObjectName(QStringLiteral("CaptionBar"));
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::ArrowCursor);
    window.installEventFilter(this);
    // The margin is added once, here; a window without a layout at this point gets no room made
    // for the bar.
    if (QLayout *layout = window.layout()) {
      QMargins margins = layout->contentsMargins();
      margins.setTop(margins.top() + Height());
      layout->setContentsMargins(margins);
    }
    setGeometry(0, 0, window.width(), Height());
  }

  // The line height plus padding above and below; a 16-pixel line gives 28.
  int Height() const { return QFontMetrics(font()).height() + 2 * kPadding; }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched == &window_) {
      if (event->type() == QEvent::Resize) {
        setGeometry(0, 0, window_.width(), Height());
      } else if (event->type() == QEvent::ParentChange &&
                 !(window_.windowFlags() & Qt::FramelessWindowHint)) {
        // Given new flags with a parent (QMessageBox does so as its modality is set): a
        // window that lost the hint would be framed by the window system, above this bar.
        window_.setWindowFlag(Qt::FramelessWindowHint);
      } else if (event->type() == QEvent::WindowTitleChange ||
                 event->type() == QEvent::ActivationChange) {
        update();
      }
    }
    // Returns false, so the window still handles every event it is watched for.
    return false;
  }

  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    const bool active = window_.isActiveWindow();
    const QPalette::ColorGroup group = active ? QPalette::Active : QPalette::Inactive;
    painter.fillRect(rect(), palette().color(group, QPalette::Highlight));
    painter.setPen(palette().color(group, QPalette::HighlightedText));
    const QRect mark = CloseMark();
    // The cross is inset by a quarter of the mark's side on each edge.
    const int inset = mark.height() / 4;
    const QRect cross = mark.adjusted(inset, inset, -inset, -inset);
    painter.drawLine(cross.topLeft(), cross.bottomRight());
    painter.drawLine(cross.topRight(), cross.bottomLeft());
    // The title stops short of the mark and its padding, and is elided at the right when it is too
    // long.
    const QRect text = rect().adjusted(kPadding, 0, -(mark.width() + 2 * kPadding), 0);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(window_.windowTitle(), Qt::ElideRight, text.width()));
  }

  void mousePressEvent(QMouseEvent *event) override {
    if (event->button() != Qt::LeftButton) {
      return;
    }
    if (CloseMark().contains(event->position().toPoint())) {
      closing_ = true;
    } else if (QWindow *native = window_.windowHandle()) {
      // The window system moves the window itself, so no move events are tracked here.
      native->startSystemMove();
    }
  }

  void mouseReleaseEvent(QMouseEvent *event) override {
    // Closed as a desktop's close button closes: by a press and release on it.
    if (closing_ && event->button() == Qt::LeftButton &&
        CloseMark().contains(event->position().toPoint())) {
      window_.close();
    }
    // Every release disarms, so a press on the mark followed by a release elsewhere closes
    // nothing.
    closing_ = false;
  }

private:
  QRect CloseMark() const {
    // A square of the bar's height less the padding, set half a padding in from the top and right
    // edges.
    const int side = height() - kPadding;
    return QRect(width() - side - kPadding / 2, kPadding / 2, side, side);
  }

  QWidget &window_;
  bool closing_ = false;
};
} // namespace

void GiveCaptionBar(QWidget &window) {
  window.setWindowFlag(Qt::FramelessWindowHint);
  new CaptionBar(window);
}
