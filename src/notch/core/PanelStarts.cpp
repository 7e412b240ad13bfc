/*
 * Turns panel actions into store calls: startTemplate passes a template's fields to store.start,
 * while each Banners helper acts or builds a template only when it is given an entry or a task.
 */
#include "notch/core/PanelStarts.h"

#include "store/Store.h"

void startTemplate(Store& store, const StartTemplate& start)
{
    store.start(start.title, start.projectID, start.planned, start.emoji);
}

namespace Banners {

std::optional<StartTemplate> fiveMore(const std::optional<Entry>& timeUp)
{
    if (!timeUp) return std::nullopt;
    return StartTemplate{timeUp->title, timeUp->projectID, timeUp->emoji,
                         Given<double>(fiveMoreSeconds)};
}

std::optional<StartTemplate> startDue(const std::optional<TodoTask>& due)
{
    if (!due) return std::nullopt;
    return StartTemplate{due->title, due->projectID, due->emoji, {}};
}

bool snooze(Store& store, const std::optional<TodoTask>& due, Moment now)
{
    if (!due) return false;
    // The due is moved relative to the now passed in, not the store's own clock.
    store.snoozeDue(due->id, snoozeMinutes, now);
    return true;
}

QString timeUpDetail(const Entry& timeUp, const QString& projectName)
{
    return timeUp.title.isEmpty() ? projectName : timeUp.title;
}

QString dueDetail(const TodoTask& due)
{
    return due.emoji ? *due.emoji + QLatin1Char(' ') + due.title : due.title;
}

} // namespace Banners
