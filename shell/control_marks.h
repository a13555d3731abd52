#pragma once

#include <QString>

// A text as a box can show it: each control character a user may have pasted (NUL, the
// escape, a carriage return, ...) and each invisible format character (the marks and
// overrides that set the direction of writing, joiners, a byte-order mark, ...) becomes
// U+FFFD in its place, a mark every desktop font draws. So nothing of the text vanishes
// or cuts it short unseen, and no quoted text can turn the words around it backwards
// (a right-to-left override in a quote would reverse the rest of the message). A
// surrogate without its pair is marked as well; a character outside the basic plane
// gets one mark. (The symbols for control characters, U+2400 on, are missing from the
// usual fonts and would show as empty boxes.) Line breaks and tabs stay as they are: a
// box shows them.
QString MarkControlCharacters(const QString &text);
