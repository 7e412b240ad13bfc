/*
 * Accepts a parsed rate only above zero; NaN fails the comparison too.
 */
#include "notch/PanelText.h"

#include "model/Project.h"

std::optional<double> PanelText::rate(const QString& typed)
{
    const std::optional<double> value = Project::parseRate(typed);
    if (!value || !(*value > 0)) return std::nullopt;
    return value;
}
