// The report group, last of the second half: a picture of the journal's entries list, a fixed
// week of entries in three projects, pictures of the report content for a week (also with a
// hovered day and narrow), a month in the light scheme and a day, the checks of the report
// arithmetic, and a picture of the split sheet.

#include "diagnostics/SelfCheck.h"
#include "journal/EntriesList.h"
#include "journal/SplitEntrySheet.h"
#include "kit/Theme.h"
#include "model/Cal.h"
#include "model/Period.h"
#include "platform/Language.h"
#include "reports/ReportContent.h"
#include "reports/core/ReportChecks.h"
#include "reports/core/ReportPeriod.h"
#include "store/Store.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace SelfCheck {

namespace {

// The week of the fixture: on every day but Saturday (index 5) three entries, each built from
// the day's clock times, so a week with a clock change holds the same entries.
void storeWeek(Context& c, const Interval& week, const Project& design, const Project& site)
{
    const std::optional<QUuid> client =
        c.client ? std::optional<QUuid>(c.client->id) : std::nullopt;
    for (int i = 0; i < 7; ++i) {
        if (i == 5) continue;
        const std::optional<Moment> base = Cal::atClock(week.start, i, 9, 0, 0);
        if (!base) {
            c.check.missing(QStringLiteral("день недели %1").arg(i));
            continue;
        }
        c.store.upsert(
            finished(QStringLiteral("Макеты"), design.id, *base, *base + (i + 2) * 3000.0));
        c.store.upsert(finished(QStringLiteral("Вёрстка"), site.id, *base + 14400.0,
                                *base + (27000.0 - 1800.0 * i)));
        c.store.upsert(
            finished(QStringLiteral("Созвон"), client, *base + 28800.0, *base + 31200.0));
    }
}

// The report content of a period around `anchor`, padded 24 in a scroll view on the notch's
// paper, in a colour scheme, with a hovered day for the daily chart's tooltip.
QWidget* report(Context& c, Period period, Moment anchor, const QSet<QString>& open,
                std::optional<Moment> hover)
{
    const Interval interval = ReportPeriod::interval(period, anchor, Cal::ru());
    auto* content = new ReportContent({c.store, c.defaults, c.store.language()}, nullptr, hover);
    content->setContentsMargins(24, 24, 24, 24);
    content->show(period, interval, L(period.rawValue()));
    content->setOpen(open);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setWidget(content);
    return scroll;
}

} // namespace

void reports(Context& c)
{
    Store& store = c.store;
    picture(c, new EntriesList(store, std::nullopt, L("Журнал")), QSize(720, 400),
            QStringLiteral("journal"));

    const Moment anchor = store.now();
    const Moment today = Cal::startOfDay(anchor);
    const Interval week = Cal::week(anchor);
    const Project design =
        store.addProject(QStringLiteral("Дизайн"), ProjectColor(QStringLiteral("purple")));
    const Project site =
        store.addProject(QStringLiteral("Сайт"), ProjectColor(QStringLiteral("orange")));
    storeWeek(c, week, design, site);
    const QSet<QString> open{tav::Uuid::text(design.id)};

    struct Shot {
        const char* name;
        Period period;
        Scheme scheme;
        std::optional<Moment> hover;
        QSize size;
    };
    const Shot shots[] = {
        {"report-week", Period::week, Scheme::Dark, std::nullopt, QSize(760, 800)},
        {"report-hover", Period::week, Scheme::Dark, Cal::atClock(week.start, 2, 0, 0, 0),
         QSize(760, 620)},
        {"report-month-light", Period::month, Scheme::Light, std::nullopt, QSize(980, 800)},
        {"report-day", Period::day, Scheme::Dark, std::nullopt, QSize(760, 640)},
        {"report-narrow", Period::week, Scheme::Dark, std::nullopt, QSize(520, 1000)},
    };
    for (const Shot& s : shots)
        picture(c, report(c, s.period, anchor, open, s.hover), s.size, QString::fromLatin1(s.name),
                s.scheme, Paper::notch);

    for (const ReportCheck& line : ReportChecks::arithmetic(today))
        c.check(line.label, line.ok);

    const std::optional<QUuid> client =
        c.client ? std::optional<QUuid>(c.client->id) : std::nullopt;
    const Moment dayStart = Cal::startOfDay(c.now);
    const Entry unsaved = finished(QStringLiteral("Макет"), client,
                                   Cal::atClock(dayStart, 0, 9, 0, 0).value_or(dayStart),
                                   Cal::atClock(dayStart, 0, 11, 0, 0).value_or(dayStart));
    picture(c, new SplitEntrySheet(store, unsaved, nullptr), QSize(420, 320),
            QStringLiteral("split"));
}

} // namespace SelfCheck
