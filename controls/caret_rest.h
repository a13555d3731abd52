#pragma once
// The text fields' caret blinks while the user works with the program and stands still,
// shown, once nothing has come from the keyboard or the mouse buttons for a while (as
// GTK's text fields do after ten seconds): a caret blinking for ever in a window left
// alone wakes the processor twice a second for nobody. A key, a click, the focus moving
// or the window being activated sets it blinking again.

#include <QObject>
#include <QTimer>

#include <chrono>

class CaretRest : public QObject {
public:
  static constexpr std::chrono::milliseconds kDefaultQuietTime{10000};

  // Watches every object of the application from now on.
  explicit CaretRest(std::chrono::milliseconds quietTime = kDefaultQuietTime);
  ~CaretRest() override;

  bool Resting() const { return resting_; }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void Rest();
  void Blink();

  QTimer quiet_;
  int blinkPeriodMs_; // the desktop's cursor flash time, given back on each new input
  bool resting_ = false;
};
