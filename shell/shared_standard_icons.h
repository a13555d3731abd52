#pragma once
// Qt's styles build a standard icon anew each time one is asked for, and an icon's pixmaps
// are cached under that icon: every error box would leave its critical icon and its OK
// button's behind in the pixmap cache, about 1.3 KB a box, never given back.

class QMessageBox;

// Has the box, which must have neither an icon nor a button yet, take its icon and its
// buttons' icons from one set shared by every box, the desktop's icon theme as it is now.
void UseSharedStandardIcons(QMessageBox &box);
