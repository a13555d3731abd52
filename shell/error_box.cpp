#include "shell/error_box.h"

#include "controls/caption_bar.h"
#include "controls/window_system.h"
#include "shell/shared_standard_icons.h"

#include <QCursor>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {
// The window manager's frame is not known until the box is mapped: leave room for a title
// bar and borders, as Qt itself assumes when it places a dialog.
constexpr QSize kFrameAllowance(16, 48);
// A longer text wraps rather than widen the box past half the screen or this.
constexpr int kMaxTextWidth = 500;
} // namespace

ErrorBox::ErrorBox(const QString &title, const QString &text)
    : QMessageBox(QMessageBox::NoIcon, title, QString(), QMessageBox::NoButton) {
  UseSharedStandardIcons(*this);
  setIcon(QMessageBox::Critical);
  setStandardButtons(QMessageBox::Ok);
  setTextFormat(Qt::PlainText);
  setText(text);
  // A Wayland compositor may leave the box without a title bar, and Qt draws one only through
  // OpenGL: the box draws its own, with the title the window system would show.
  if (OnWayland()) {
    GiveCaptionBar(*this);
  }

  // A label cannot break a line inside a word, nor scroll: the box's own label goes into a
  // scroll area and its text is drawn here. Should a Qt lay its box out otherwise, the
  // label stays where it is and still shows the text plain.
  auto *grid = qobject_cast<QGridLayout *>(layout());
  text_ = findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
  const int index = grid && text_ ? grid->indexOf(text_) : -1;
  if (index < 0) {
    text_ = nullptr;
    return;
  }
  int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
  grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
  grid->removeWidget(text_);

  ensurePolished();
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  option.setTextDirection(text_->layoutDirection());
  layout_.setTextOption(option);
  layout_.setFont(text_->font());
  layout_.setText(QString(text).replace(u'\n', QChar::LineSeparator));
  layout_.setCacheEnabled(true);

  text_->setTextInteractionFlags(Qt::NoTextInteraction); // a selection would not be drawn
  text_->resize(1, 1); // sized to the scroll area once that has its size
  text_->installEventFilter(this);

  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setWidget(text_);
  scroll_->viewport()->installEventFilter(this);
  scroll_->lower(); // a screen reader reads the text first, then the button
  grid->addWidget(scroll_, row, column, rowSpan, columnSpan);
  SizeForScreen();
}

// The box takes the text's size, but never more than the screen has room for; what
// does not fit then scrolls. The message box sizes itself from these minimums.
void ErrorBox::SizeForScreen() {
  // A box without an owner window comes up on the screen under the pointer.
  const QScreen *shownOn = QGuiApplication::screenAt(QCursor::pos());
  const QSize room = (shownOn ? shownOn : screen())->availableGeometry().size() - kFrameAllowance;
  scroll_->setMinimumSize(1, 1);
  const QSize around = layout()->totalMinimumSize() - QSize(1, 1); // icon, margins, button
  const int bar = scroll_->verticalScrollBar()->sizeHint().width();
  const int widest =
      std::max(1, std::min({kMaxTextWidth, room.width() / 2, room.width() - around.width() - bar}));
  const QSize needed = LayOutText(widest);
  const int tallest = std::max(1, room.height() - around.height());
  const bool scrolls = needed.height() > tallest;
  scroll_->setMinimumSize(std::max(1, needed.width()) + (scrolls ? bar : 0),
                          std::min(needed.height(), tallest));
}

QSize ErrorBox::LayOutText(int width) {
  qreal height = 0;
  qreal widest = 0;
  layout_.beginLayout();
  for (QTextLine line = layout_.createLine(); line.isValid(); line = layout_.createLine()) {
    line.setLineWidth(width);
    line.setPosition(QPointF(0, height));
    height += line.height();
    widest = std::max(widest, line.naturalTextWidth());
  }
  layout_.endLayout();
  return QSize(static_cast<int>(std::ceil(widest)), static_cast<int>(std::ceil(height)));
}

bool ErrorBox::eventFilter(QObject *watched, QEvent *event) {
  if (text_ && watched == text_ && event->type() == QEvent::Paint) {
    QPainter painter(text_);
    painter.setPen(text_->palette().color(text_->foregroundRole()));
    layout_.draw(&painter, QPointF(0, 0), {}, static_cast<QPaintEvent *>(event)->rect());
    return true;
  }
  if (scroll_ && watched == scroll_->viewport() && event->type() == QEvent::Resize) {
    // The text fills whatever width the box gives it.
    const int width = scroll_->viewport()->width();
    text_->resize(width, LayOutText(width).height());
  }
  return QMessageBox::eventFilter(watched, event);
}

void ErrorBox::paintEvent(QPaintEvent *event) {
  QMessageBox::paintEvent(event);
  if (windowFlags() & Qt::FramelessWindowHint) {
    // Its edge, which no window system draws around a box that has a bar of its own.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

void ErrorBox::showEvent(QShowEvent *event) {
  // Placed first, in the middle of the screen where a box of no window comes up; owned
  // only then, before the window system sees the box, which would otherwise come up over
  // its owner.
  QMessageBox::showEvent(event);
  if (owner_ && owner_->windowHandle()) {
    MakeBoxOf(*this, *owner_);
  }
}

void ErrorBox::changeEvent(QEvent *event) {
  QMessageBox::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange || !(windowState() & Qt::WindowMinimized)) {
    return;
  }
  // Minimised all the same, by a window manager's command or a tool: nothing would bring
  // the box back (it has no taskbar entry), and the program would wait for its answer
  // for ever. It comes back at once, unless its owner went with it: then both come back
  // when the owner is restored. Decided once the window system's news of the owner is in.
  QTimer::singleShot(0, this, [this] {
    const QWindow *owner = windowHandle() ? windowHandle()->transientParent() : nullptr;
    if (!isVisible() || !(windowState() & Qt::WindowMinimized) ||
        (owner && (owner->windowStates() & Qt::WindowMinimized))) {
      return;
    }
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
  });
}

void MakeBoxOf(QWidget &box, const QWidget &owner) {
  box.winId();
  if (QWindow *boxWindow = box.windowHandle()) {
    boxWindow->setTransientParent(owner.window()->windowHandle());
  }
}

namespace {
// How long the compositor has to grant the box's request for the keyboard before the box is
// shown afresh instead: KWin grants it within a few of its frames; sway never does.
constexpr int kKeyboardGrantMs = 300;

// A compositor gives the keyboard to the window clicked, the owner of a modal box included,
// though it keeps the box above it, or, as sway does, raises the owner over it. Qt then
// blocks the keys there, and the box that should take them gets none: the program looks
// frozen. The box asks for the keyboard back; where that is not granted, it is shown
// afresh, which puts it on top with the keyboard as a new window.
class KeyboardBackToTheBox : public QObject {
public:
  KeyboardBackToTheBox(QWidget &box, QWidget &owner) : QObject(&box), box_(box), owner_(&owner) {
    owner.installEventFilter(this);
    afresh_.setSingleShot(true);
    afresh_.setInterval(kKeyboardGrantMs);
    QObject::connect(&afresh_, &QTimer::timeout, this, &KeyboardBackToTheBox::ShowBoxAfresh);
  }

protected:
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::WindowActivate && box_.isVisible()) {
      // After Qt's own handling of the activation, which asks for it for the owner.
      QMetaObject::invokeMethod(
          &box_, [box = &box_] { box->activateWindow(); }, Qt::QueuedConnection);
      afresh_.start();
    }
    return false;
  }

private:
  void ShowBoxAfresh() {
    // Only while the owner still holds the keyboard: the user may have gone on to another
    // program meanwhile, and the box must not take the keyboard from it.
    QWindow *boxWindow = box_.windowHandle();
    if (box_.isVisible() && boxWindow && owner_ && owner_->windowHandle() &&
        QGuiApplication::focusWindow() == owner_->windowHandle()) {
      ShowAfresh(*boxWindow);
    }
  }

  QWidget &box_;
  QPointer<QWidget> owner_;
  QTimer afresh_;
};
} // namespace

void GiveTheKeyboardBackOnWayland(QWidget &box, QWidget &owner) {
  if (OnWayland()) {
    new KeyboardBackToTheBox(box, owner);
  }
}
