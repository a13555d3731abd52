#pragma once
// The small vocabulary the window's handlers are written in: shift state, mouse
// buttons, window state, colours and fonts as the window definition stores them.

#include <QColor>
#include <QPalette>
#include <QString>

#include <cstdint>
#include <functional>

class QMouseEvent;
class QObject;

enum class TShiftFlag : std::uint8_t {
  ssShift,
  ssAlt,
  ssCtrl,
  ssLeft,
  ssRight,
  ssMiddle,
  ssDouble
};

// Which keys and buttons were held when a mouse event was generated.
class TShiftState {
public:
  TShiftState() = default;
  bool Contains(TShiftFlag flag) const { return (bits_ >> static_cast<unsigned>(flag)) & 1u; }
  TShiftState &operator<<(TShiftFlag flag) {
    bits_ = static_cast<std::uint8_t>(bits_ | (1u << static_cast<unsigned>(flag)));
    return *this;
  }
  bool operator==(const TShiftState &) const = default;

  static TShiftState FromMouseEvent(const QMouseEvent &event);

private:
  std::uint8_t bits_ = 0;
};

enum class TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };
enum class TWindowState : std::uint8_t { wsNormal, wsMinimized, wsMaximized };
enum class TShapeType : std::uint8_t { stRoundRect, stCircle };

using TNotifyEvent = std::function<void(QObject *Sender)>;
using TMouseMoveEvent = std::function<void(QObject *Sender, TShiftState Shift, int X, int Y)>;
using TMouseEvent =
    std::function<void(QObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;

// A colour as the window definition names it: either fixed, or one of the desktop's
// colours, looked up each time something is drawn so a theme change shows at once.
class TColor {
public:
  static constexpr TColor Fixed(int r, int g, int b) { return TColor(r, g, b); }
  static constexpr TColor System(QPalette::ColorRole role) { return TColor(role); }

  QColor Resolve() const;
  bool IsSystem() const { return system_; }

private:
  constexpr TColor(int r, int g, int b) : r_(r), g_(g), b_(b) {}
  constexpr explicit TColor(QPalette::ColorRole role) : system_(true), role_(role) {}

  bool system_ = false;
  QPalette::ColorRole role_ = QPalette::Window;
  int r_ = 0, g_ = 0, b_ = 0;
};

inline constexpr TColor clFuchsia = TColor::Fixed(255, 0, 255);
inline constexpr TColor clSkyBlue = TColor::Fixed(166, 202, 240);
inline constexpr TColor clRed = TColor::Fixed(255, 0, 0);
inline constexpr TColor clMoneyGreen = TColor::Fixed(192, 220, 192);
inline constexpr TColor clCream = TColor::Fixed(255, 251, 240);
inline constexpr TColor clBlack = TColor::Fixed(0, 0, 0);
inline constexpr TColor clInfoBk = TColor::System(QPalette::ToolTipBase);
inline constexpr TColor clWindowText = TColor::System(QPalette::WindowText);
inline constexpr TColor clWindow = TColor::System(QPalette::Base);

// A font as stored: the face, the character height in pixels (without internal
// leading, as a negative height means) and boldness.
struct TFontDef {
  const char *family;
  int height;
  bool bold;
};

inline constexpr TFontDef kWindowFont{"MS Sans Serif", 11, false};
