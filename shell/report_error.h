#pragma once

#include "calc/errors.h"

#include <QString>

// The text of an error box: the message, with a full stop added when it ends in a
// character above "." (a letter, a digit, anything outside ASCII).
QString ErrorBoxText(const QString &message);

// Shows an error that escaped an event handler in a modal box captioned with the
// application's title, after putting the floating-point unit back to its start-up
// setting and ending any mouse capture; then the program goes on.
void ReportError(const calc::Exception &error);

// Reports the exception being handled; only inside a catch. The program's own errors are
// shown as they are, a failed allocation as the class library's EOutOfMemory, and anything
// else as an error with an empty message.
void ReportEscapedError();

// Whether an error box is up now. No handler of the user's input may run then: the box
// is modal, and waits for its answer before anything else happens.
bool ErrorBoxShown();
