#pragma once

#include "model/member.h"
#include "model/membertable.h"

#include <QString>
#include <QtGlobal>

#include <string>
#include <utility>
#include <variant>

// A member read from a table the test knows to be good.
inline Member member(const std::string &table)
{
    auto read = readMember(table);
    if (const MemberTableError *error = std::get_if<MemberTableError>(&read))
        qFatal("table refused at line %d, column %d", int(error->line), error->column);
    return std::get<Member>(std::move(read));
}

// A number as a table holds it, every digit kept.
inline std::string number(double value)
{
    return QString::number(value, 'g', 17).toStdString();
}
