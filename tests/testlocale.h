#pragma once

#include "platform/numberlocale.h"

#include <QLocale>
#include <QString>

// The separators of a named locale, from Qt's locale data, as a face hands them on.
inline NumberLocale localeNamed(const QString &name)
{
    const QLocale locale(name);
    return NumberLocale{locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString()};
}

inline std::string str(const QString &text)
{
    return text.toStdString();
}

inline QString qstr(const std::string &text)
{
    return QString::fromStdString(text);
}
