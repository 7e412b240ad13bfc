#pragma once

#include "platform/Moment.h"

#include <QList>
#include <QString>

// The self-check lines of the report arithmetic: each label with whether it held. The
// diagnostic mode prints them; here they are only computed.
struct ReportCheck {
    QString label;
    bool ok = false;
    bool operator==(const ReportCheck&) const = default;
};

namespace ReportChecks {

// The stacking order, the stacked total, the average over days with records and the hour
// labels of the bars, on points of the day `today` (a start of day) and the day after. Four
// lines, in printing order.
QList<ReportCheck> arithmetic(Moment today);

} // namespace ReportChecks
