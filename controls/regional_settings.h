#pragma once

#include <QString>

// The decimal separator numbers are read and written with: the first character of the
// regional decimal symbol, read at start-up and again when the system announces a change.
char DecimalSeparator();
void RereadDecimalSeparator();

// "." where the symbol is empty or its first character is not a single byte.
char SeparatorFromDecimalSymbol(const QString &decimalSymbol);
