/*
 * Computes what the report content shows for one period: the project totals and their sum, the
 * daily points or the year's statistics, the average, the number tiles, which body to show and
 * whether the money column appears. make reads the totals from the store first, because the tiles,
 * the body and the money column are all derived from them. The static rules serve make and can
 * also be called on their own.
 */
#include "reports/core/ReportNumbers.h"

#include "model/CalendarArithmetic.h"
#include "model/Fmt.h"
#include "platform/Language.h"
#include "store/Store.h"

#include <algorithm>

namespace {

// The first project with the id, as every look-up by id finds it.
const Project* find(const QList<Project>& projects, const std::optional<QUuid>& id)
{
    // Without an id nothing matches.
    if (!id) return nullptr;
    for (const Project& p : projects)
        if (p.id == *id) return &p;
    return nullptr;
}

QList<ReportTileSpec> tilesOf(const ReportNumbers& n, const ReportNumbers::Inputs& in)
{
    const AppLanguage& lang = in.language;
    QList<ReportTileSpec> tiles;
    // The total tile always comes first; the second tile is the entry count for a day and the
    // daily average for any longer period.
    tiles.append({ReportTileSpec::Kind::total, lang.translate("Всего"), n.sum, std::nullopt});
    if (in.period.value == Period::day) {
        tiles.append({ReportTileSpec::Kind::entries, lang.translate("Записей"),
                      double(ReportNumbers::entryCount(in.store, in.interval, in.now)),
                      std::nullopt});
    } else {
        std::optional<QString> hint;
        // The hint names the number of days only when some day has records.
        if (n.average.days > 0)
            hint = fillFormat(lang.translate("Дней с записями: %@"),
                              {QString::number(n.average.days)});
        tiles.append({ReportTileSpec::Kind::average, lang.translate("В среднем за день"),
                      n.average.seconds, hint});
    }
    if (in.ratesOn) {
        const std::optional<double> amount =
            ReportNumbers::hourlyAmount(n.totals, in.store.projects());
        double expenses = 0;
        for (const Expense& e : in.store.expensesIn(in.interval, {}))
            expenses += e.amount;
        // The amount tile appears when a rated project has time or the interval has expenses; with
        // expenses alone its value is 0.
        if (amount || expenses > 0) {
            std::optional<QString> hint;
            if (expenses > 0)
                hint = fillFormat(lang.translate("Расходы: %@"),
                                  {Fmt::money(lang, Fmt::currency(in.store.defaults()), expenses)});
            tiles.append(
                {ReportTileSpec::Kind::amount, lang.translate("Сумма"), amount.value_or(0), hint});
        }
    }
    return tiles;
}

} // namespace

ReportNumbers ReportNumbers::make(const Inputs& in)
{
    ReportNumbers n;
    n.period = in.period;
    n.interval = in.interval;
    n.totals = in.store.totals(in.interval, in.now);
    for (const ProjectTotal& t : n.totals)
        n.sum += t.seconds;
    if (in.period.value == Period::year) {
        // The year takes its average from its statistics: the days with records.
        const int year = CalendarArithmetic(in.calendar).fields(in.interval.start).year;
        n.stats = YearStats::make({in.store, year, in.now, in.ratesOn, in.calendar});
        const int days = n.stats->dayCount();
        // The average is taken per day with records; with no such day it is 0 over 0 days, so
        // there is no division by zero.
        n.average = {days > 0 ? n.stats->total / days : 0.0, days};
    } else {
        n.points = in.store.dailyPoints(in.interval, in.now);
        n.average = ReportMath::dailyAverage(n.points);
    }
    n.tiles = tilesOf(n, in);
    // The negated test also sends a NaN sum to the empty body; a year with time gets its own body
    // and every other period gets the charts.
    n.body = !(n.sum > 0)                      ? Body::empty
             : in.period.value == Period::year ? Body::year
                                               : Body::charts;
    n.showMoney = moneyColumn(in.ratesOn, n.totals, in.store.projects());
    return n;
}

QStringList ReportNumbers::order() const
{
    QStringList keys;
    keys.reserve(totals.size());
    for (const ProjectTotal& t : totals)
        keys.append(t.id());
    return keys;
}

int ReportNumbers::entryCount(const Store& store, const Interval& interval, Moment now)
{
    int n = 0;
    for (const Entry& e : store.entries())
        if (e.overlap(interval, now) > 0) ++n;
    return n;
}

std::optional<double> ReportNumbers::hourlyAmount(const QList<ProjectTotal>& totals,
                                                  const QList<Project>& projects)
{
    std::optional<double> sum;
    for (const ProjectTotal& t : totals) {
        const Project* p = find(projects, t.projectID);
        // Totals without a matching project or without a rate are skipped; the sum stays absent
        // until the first rated total, so a rated total of 0 seconds still gives 0 rather than
        // none.
        if (!p || !p->rate) continue;
        sum = sum.value_or(0) + t.seconds * *p->rate / 3600.0;
    }
    return sum;
}

bool ReportNumbers::moneyColumn(bool ratesOn, const QList<ProjectTotal>& totals,
                                const QList<Project>& projects)
{
    if (!ratesOn) return false;
    return std::any_of(totals.begin(), totals.end(), [&](const ProjectTotal& t) {
        const Project* p = find(projects, t.projectID);
        return p && p->rate;
    });
}

ReportMoney ReportNumbers::money(const std::optional<Project>& project, double seconds)
{
    // A fixed price takes precedence over a rate and shows no amount.
    if (project && project->fixedPrice) return {ReportMoney::Kind::fixed, 0};
    if (project && project->rate)
        return {ReportMoney::Kind::amount, seconds * *project->rate / 3600.0};
    return {};
}

double ReportNumbers::share(double seconds, double sum)
{
    // The floor of 1 keeps an empty period from dividing by zero: 0 seconds of a sum of 0 give 0.
    return seconds / std::max(1.0, sum);
}

bool ReportNumbers::chartsSideBySide(double width)
{
    // 684 is the two cards' minimum widths plus the space between them.
    return width >= 420 + 14 + 250;
}
