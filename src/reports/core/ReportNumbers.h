#pragma once

#include "model/DayPoint.h"
#include "model/Period.h"
#include "model/Project.h"
#include "model/ProjectTotal.h"
#include "platform/Moment.h"
#include "reports/core/ReportMath.h"
#include "reports/core/YearStats.h"

#include <QList>
#include <QString>
#include <optional>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

class AppLanguage;
class Store;

// One number tile of the report: its kind (which says how its value is written), its caption
// and hint (translated), and the value it shows once its count has ended.
struct ReportTileSpec {
    enum class Kind { total, average, entries, amount };
    Kind kind = Kind::total;
    QString caption;
    double number = 0;
    std::optional<QString> hint;
    bool operator==(const ReportTileSpec&) const = default;
};

// The money cell of a table line: "фикс" for a project with a fixed price, the hourly amount
// for a project with a rate, a dash otherwise.
struct ReportMoney {
    enum class Kind { none, fixed, amount };
    Kind kind = Kind::none;
    double amount = 0;
    bool operator==(const ReportMoney&) const = default;
};

// What the report content shows for one period, computed afresh from the store at `now`.
struct ReportNumbers {
    struct Inputs {
        const Store& store;
        Period period;
        Interval interval;
        Moment now;
        // The setting "extra.rates".
        bool ratesOn = false;
        const AppLanguage& language;
        const icu::Calendar& calendar;
    };
    static ReportNumbers make(const Inputs& in);

    // What stands under the tiles.
    enum class Body { empty, charts, year };

    Period period;
    Interval interval;
    QList<ProjectTotal> totals; // largest first
    QList<DayPoint> points;     // none for a year
    // The statistics of the year, for a year only.
    std::optional<YearStats> stats;
    double sum = 0;
    ReportMath::Average average;
    QList<ReportTileSpec> tiles;
    Body body = Body::empty;
    // The table's money column is shown.
    bool showMoney = false;

    // The keys of the totals in their order: the stacking order of the bars.
    QStringList order() const;

    // ---- The rules, one by one.
    // Entries with time inside the interval (a running one up to now).
    static int entryCount(const Store& store, const Interval& interval, Moment now);
    // The hourly amounts of the totals (a fixed price adds nothing); none when no total belongs
    // to a project with a rate.
    static std::optional<double> hourlyAmount(const QList<ProjectTotal>& totals,
                                              const QList<Project>& projects);
    // "Сумма" has a column: rates on and some total's project has an hourly rate.
    static bool moneyColumn(bool ratesOn, const QList<ProjectTotal>& totals,
                            const QList<Project>& projects);
    static ReportMoney money(const std::optional<Project>& project, double seconds);
    // A part of the whole period: seconds / max(1, sum).
    static double share(double seconds, double sum);
    // Whether the daily card (at least 420 wide) and the project card (250) fit side by side,
    // 14 apart, in `width`.
    static bool chartsSideBySide(double width);
};
