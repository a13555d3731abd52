#pragma once
// The first help photograph: the rating label moulded into a small mains charger, white
// print on black, with a green bar under the output figures where the current is read.

#include <QImage>

// A finished picture, size x size, ready for encoding.
QImage DrawChargerLabel(int size);
