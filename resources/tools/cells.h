#pragma once
// The second help photograph: rechargeable cells lying side by side, two in red and white
// wrappers above one in blue, with green bars under the capacity of the lower two.

#include <QImage>

// A finished picture, size x size, ready for encoding.
QImage DrawCells(int size);
