#pragma once

#include "platform/Moment.h"

#include <QString>

// One point of the report's daily chart.
struct DayPoint {
    Moment day;  // the start of the day in the shared calendar
    QString key; // the project's id text, or "none"
    double hours = 0;

    // "<day as seconds since 1970>|<key>", the seconds in their shortest exact decimal form
    // with a fraction part: "1733875200.0|none".
    QString id() const;

    // The shortest decimal text that reads back to the same double, always with a fraction
    // part (".0" for whole numbers); exponent form only outside 1e-4 to 1e16.
    static QString secondsText(double secs);
};
