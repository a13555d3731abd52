#pragma once

#include <string>

// Where no installed font shows the window's letters (no fonts at all, or none with
// Cyrillic), every caption is a row of boxes that overflows its place. The program still
// starts, but says why in one line on standard error, as a warning of the program's name.
// Call once the application object exists.
void WarnWithoutAFontForTheCaptions(const std::string &program);
