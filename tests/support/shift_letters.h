#pragma once
// A shift state as letters (L, R, M for the buttons; S, C, A for the keys; D for the second
// press of a double-click), so that a recorded event reads as one short line in a failure.

#include "controls/vcl_types.h"

#include <string>
#include <utility>

inline std::string Letters(TShiftState shift) {
  std::string letters;
  const std::pair<TShiftFlag, char> flags[] = {
      {TShiftFlag::ssLeft, 'L'},  {TShiftFlag::ssRight, 'R'}, {TShiftFlag::ssMiddle, 'M'},
      {TShiftFlag::ssShift, 'S'}, {TShiftFlag::ssCtrl, 'C'},  {TShiftFlag::ssAlt, 'A'},
      {TShiftFlag::ssDouble, 'D'}};
  for (const auto &[flag, letter] : flags) {
    if (shift.Contains(flag)) {
      letters += letter;
    }
  }
  return letters;
}
