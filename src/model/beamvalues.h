#pragma once

#include "beamerror.h"

#include <QLocale>
#include <QString>

#include <optional>

// The five numbers that describe one beam element. Translations and the length share
// one internal unit, a thousandth of the unit the length is typed in (millimetres for
// a length in metres); rotations are slopes in radians.
struct BeamValues
{
    double Def_i = 0;
    double Rot_i = 0;
    double Def_j = 0;
    double Rot_j = 0;
    double Span = 0;
};

// The texts of the five input fields, as typed.
struct BeamTexts
{
    QString Def_i;
    QString Rot_i;
    QString Def_j;
    QString Rot_j;
    QString Span;

    const QString &text(BeamField field) const;
};

// Converts all five texts; only when every one is a usable number are the values
// stored, so a refused input leaves the previous values as they were. The length is
// multiplied by 10^3 into the internal unit.
std::optional<BeamError> readBeamValues(const BeamTexts &texts, BeamValues &values,
                                        const QLocale &locale = QLocale());
