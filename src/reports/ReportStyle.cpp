/*
 * Maps the report's text styles to theme fonts of sizes 10 to 13, and tells whether entrances
 * should jump straight to their end.
 */
#include "reports/ReportStyle.h"

#include "kit/Motion.h"
#include "kit/Theme.h"

QFont ReportStyle::caption()
{
    return Theme::font(11);
}

QFont ReportStyle::caption2()
{
    return Theme::font(10);
}

QFont ReportStyle::callout(QFont::Weight weight)
{
    return Theme::font(12, weight);
}

QFont ReportStyle::body(QFont::Weight weight)
{
    return Theme::font(13, weight);
}

bool ReportStyle::still()
{
    return Motion::reduceMotion() || !Motion::animationsEnabled();
}
