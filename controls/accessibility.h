#pragma once
// Screen readers see the self-drawn controls as what they look like: text, buttons,
// a panel, pictures, each with its name and, for buttons, a press action. A form reads
// as a frame named by its caption, the way a reader introduces a window.

#include <QString>

class QWidget;

void InstallAccessibleControls();

// A screen reader speaks changes where the focus is and a window's new title, nothing
// else. A result that shows elsewhere is announced instead, as a desktop notification
// is: spoken once, the focus left where it is, nothing drawn.
void AnnounceToScreenReaders(QWidget &window, const QString &message);
