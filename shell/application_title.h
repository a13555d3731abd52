#pragma once

#include <QString>

// The program's title, from its executable's path: the file name up to its first full
// stop, every character after the first in lower case, at most 255 characters.
QString DeriveApplicationTitle(const QString &executablePath, QChar pathSeparator);
