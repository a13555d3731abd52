#pragma once
// A style of the program's own, made once for the running application and owned by it. A
// widget keeps only a pointer to the style it is given: the style must outlive every
// widget that uses it, and must not outlive the application (a pointer kept in a static
// would dangle once the application is gone, and reach into the next one's).

#include <QApplication>
#include <QStyle>

// The one style of type Style the application holds, made on the first call.
template <class Style> Style &ApplicationStyle() {
  for (QObject *child : QCoreApplication::instance()->children()) {
    if (auto *style = dynamic_cast<Style *>(child)) {
      return *style;
    }
  }
  auto *style = new Style;
  style->setParent(QCoreApplication::instance());
  return *style;
}
