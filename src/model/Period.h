#pragma once

#include "platform/TextEnum.h"

// The period the report page shows. The raw values are what the setting "reportPeriod" stores,
// and, translated, the names in the page's period control.
class Period : public TextEnum<Period> {
public:
    enum Case { day, week, month, year };
    static constexpr TextCase<Case> cases[] = {
        {day, "День"}, {week, "Неделя"}, {month, "Месяц"}, {year, "Год"}};

    constexpr Period(Case c = week)
        : value(c)
    {
    }

    constexpr bool operator==(const Period&) const = default;

    Case value;
};
