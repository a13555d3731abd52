#pragma once

#include <QString>

// A text as a box can show it: each control character a user may have pasted (NUL, the
// escape, a carriage return, ...) becomes U+FFFD in its place, a mark every desktop font
// draws, so that nothing of the text vanishes or cuts it short unseen. (The symbols for
// control characters, U+2400 on, are missing from the usual fonts and would show as
// empty boxes.) Line breaks and tabs stay as they are: a box shows them.
QString MarkControlCharacters(QString text);
