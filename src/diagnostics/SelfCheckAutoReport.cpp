// The second half's automatic report group: which month is due a month after the expense of
// the expense group, that nothing is saved without a folder, that the file appears once a folder
// is set, and that the same month is not saved twice.

#include "diagnostics/SelfCheck.h"
#include "export/core/AutoReport.h"
#include "model/Cal.h"
#include "model/CalendarArithmetic.h"
#include "platform/Settings.h"
#include "store/Store.h"

#include <QDir>
#include <QFileInfo>

namespace SelfCheck {

void autoReportSchedule(Context& c)
{
    Store& store = c.store;
    const QString folder = QDir(c.folder).filePath(QStringLiteral("auto"));
    QDir(folder).removeRecursively();

    // The expense moment is the start of the expense group's entry "Лендинг".
    const std::optional<Entry> landing = needEntry(c, QStringLiteral("Лендинг"));
    const Moment expense = landing ? landing->start : store.now() - 259200;
    const Moment schedule =
        CalendarArithmetic(Cal::ru()).add(Period::month, expense, 1).value_or(expense);

    const AutoReport::Due due = AutoReport::due(AutoReportPeriod::month, schedule);
    c.check(QStringLiteral("расписание: прошлый месяц закончился до сегодня"),
            due.interval.end <= schedule && due.interval.contains(expense));

    Settings::set(c.defaults, Settings::extra[Extra::autoReport], true);
    c.check(QStringLiteral("расписание: без папки не сохраняет"),
            !AutoReport::run(store, schedule));

    Settings::set(c.defaults, Settings::autoReportFolder, folder);
    const std::optional<QString> written = AutoReport::run(store, schedule);
    c.check(QStringLiteral("расписание: файл появился"), written && QFileInfo(*written).isFile());

    c.check(QStringLiteral("расписание: второй раз не сохраняет"),
            !AutoReport::run(store, schedule));

    for (const QString& key :
         {Settings::extra[Extra::autoReport].key(), Settings::autoReportFolder.key(),
          Settings::autoReportLast.key(), Settings::autoReportLastFile.key()})
        c.defaults.remove(key);
}

} // namespace SelfCheck
