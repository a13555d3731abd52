#pragma once
// The standard controls that are windows of their own and lie above every
// self-drawn control: text fields, radio buttons and check boxes.

#include "controls/vcl_types.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

// A disabled field (its window waits behind a modal box) takes no edits of any kind: the
// text it held when it was disabled stays. Qt's accessibility would apply a screen
// reader's edits to it all the same; they are undone before the reader hears back.
class TEdit : public QLineEdit {
public:
  TEdit(QWidget *owner, const QString &name, const QRect &bounds);
  QString Text() const { return text(); }

  // What a field holds at most, in UTF-16 units, typed or pasted; a longer paste keeps its
  // beginning, up to the last whole character that fits.
  static constexpr int kMaxTextLength = 32767;

protected:
  void changeEvent(QEvent *event) override;

private:
  // Whether the new text was an edit of a disabled field, and undone.
  bool KeepTextWhileDisabled(const QString &newText);
  QString textWhenDisabled_;
  int cursorWhenDisabled_ = 0;

  // Undo keeps every character typed, pasted or deleted, without end: long pastes over
  // a long session would grow the program without bound. Past this many characters of
  // edits the history starts afresh (the text, cursor and selection stay).
  static constexpr qsizetype kUndoBudget = 16384;
  void CountEdit(const QString &newText);

  qsizetype editedSinceReset_ = 0;
  qsizetype lastLength_ = 0;
  bool restartingHistory_ = false;
};

class TRadioButton : public QRadioButton {
public:
  TRadioButton(QWidget *owner, const QString &name, const QRect &bounds, TColor background,
               const QString &caption, bool enabled);

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  TColor background_;
};

// The window reads and sets the state through Checked/SetChecked. However the state
// changes, OnClick runs once, after the change.
class TCheckBox : public QCheckBox {
public:
  TCheckBox(QWidget *owner, const QString &name, const QRect &bounds, TColor background,
            const QString &caption, bool checked);

  // Raised whenever the state changes, by the user or by SetChecked, after the change.
  TNotifyEvent OnClick;

  bool Checked() const { return isChecked(); }
  // A different state is stored and shown first, then OnClick runs before this returns;
  // the same state changes nothing and raises nothing.
  void SetChecked(bool checked);

protected:
  // The whole rectangle is the box: a click in the blank beside the caption toggles it.
  bool hitButton(const QPoint &pos) const override;
  void paintEvent(QPaintEvent *event) override;

private:
  TColor background_;
};
