/*
 * Holds the English and Russian caption tables as UTF-8 text. Each table is split into the writes
 * made before the other language box is cleared and the writes made after.
 */
#include "mainwindow/captions.h"

namespace {
using T = CaptionTarget;

const CaptionWrite kEnglishFirst[] = {
    {T::Label2, "Battery capacity ma/h"},
    {T::Label3, "Charging rate ma/h"},
    {T::Label5, "Charge time calculator Ni-Cd & Ni-Mh"},
    {T::Label1, "Charge time:"},
    {T::Label6, "Calculate"},
    {T::WindowCaption, "Charge time calculator Ni-Cd & Ni-Mh"},
};
// These writes form the second run: the two help links get the same caption, then the two unit
// labels.
const CaptionWrite kEnglishThen[] = {
    {T::Label7, "What is this?"},
    {T::Label8, "What is this?"},
    {T::Label10, "H."},
    {T::Label11, "Min."},
};

// The title line comes after the Calculate caption here, unlike the English set.
const CaptionWrite kRussianFirst[] = {
    {T::Label2, "Ёмкость аккумов ma/h"},
    {T::Label3, "Ток зарядки ma/h"},
    {T::Label1, "Время зарядки:"},
    {T::Label6, "Расчитать"},
    {T::Label5, "Расчёт времени зарядки Ni-Cd & Ni-Mh"},
    {T::WindowCaption, "Расчёт времени зарядки Ni-Cd & Ni-Mh"},
};
const CaptionWrite kRussianThen[] = {
    {T::Label7, "Что это?"},
    {T::Label8, "Что это?"},
    {T::Label10, "Час."},
    {T::Label11, "Мин."},
};
} // namespace

// Each set pairs its language with spans over the static arrays above. The arrays live for the
// whole run, so the spans never dangle.
const CaptionSet ApplyEnglishCaptions{CaptionLanguage::English, kEnglishFirst, kEnglishThen};
const CaptionSet ApplyRussianCaptions{CaptionLanguage::Russian, kRussianFirst, kRussianThen};
