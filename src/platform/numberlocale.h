#pragma once

#include <string>

// The separators a user's locale writes numbers with, as UTF-8 text. Each face asks its
// platform for them; nothing here reads the process's locale.
struct NumberLocale
{
    std::string decimalPoint = ".";
    std::string groupSeparator = ",";

    bool operator==(const NumberLocale &) const = default;
};
