#pragma once

#include "controls/vcl_types.h"

#include <QFont>

// The stored face names are those of the desktop the layout was drawn on; where a face
// is missing, a sans face with close metrics (and Cyrillic) stands in for it.
void RegisterFontSubstitutes();

// The stored face where the machine has it, else the first of its substitutes it has.
QFont MakeFont(const TFontDef &font);
