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
