#include "controls/regional_settings.h"

#include <QLocale>

#include <optional>

namespace {
std::optional<char> CachedSeparator;
}

char SeparatorFromDecimalSymbol(const QString &decimalSymbol) {
  if (decimalSymbol.isEmpty()) {
    return '.';
  }
  const char16_t first = decimalSymbol.front().unicode();
  // The arithmetic works on bytes; a symbol outside ASCII (the Arabic decimal
  // separator, say) cannot stand in a byte, so numbers keep the plain full stop.
  if (first >= 0x80 || first < 0x20) {
    return '.';
  }
  return static_cast<char>(first);
}

char DecimalSeparator() {
  if (!CachedSeparator) {
    RereadDecimalSeparator();
  }
  return *CachedSeparator;
}

void RereadDecimalSeparator() {
  CachedSeparator = SeparatorFromDecimalSymbol(QLocale::system().decimalPoint());
}
