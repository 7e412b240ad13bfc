#pragma once

#include "platform/TextEnum.h"

class Defaults;

// The optional extras. Each is a Boolean setting "extra.<raw value>", off when absent.
class Extra : public TextEnum<Extra> {
public:
    enum Case {
        smartInput,
        goal,
        dueDates,
        rates,
        clientReport,
        autoReport,
        closeMonths,
        yearReview
    };
    static constexpr TextCase<Case> cases[] = {
        {smartInput, "smartInput"},     {goal, "goal"},
        {dueDates, "dueDates"},         {rates, "rates"},
        {clientReport, "clientReport"}, {autoReport, "autoReport"},
        {closeMonths, "closeMonths"},   {yearReview, "yearReview"}};

    constexpr Extra(Case c)
        : value(c)
    {
    }

    // "extra." followed by the raw value.
    QString key() const;
    // The switch as stored in `defaults`, read at every call; false when absent.
    bool isOn(const Defaults& defaults) const;

    constexpr bool operator==(const Extra&) const = default;

    Case value;
};
