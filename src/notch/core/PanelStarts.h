#pragma once

#include "model/Entry.h"
#include "model/TodoTask.h"
#include "platform/Moment.h"
#include "store/Given.h"

#include <QString>
#include <QUuid>
#include <optional>

class Store;

// What a pin, a recent entry or a banner of the expanded panel starts: a timer with this
// title, project and emoji. `planned` left out takes the draft countdown length while
// countdowns are on.
struct StartTemplate {
    QString title;
    std::optional<QUuid> projectID;
    std::optional<QString> emoji;
    Given<double> planned;
};

// Starts the template's timer: whatever runs ends without its stop click, the new entry runs
// with the template's title (trimmed, never read for smart-input words), project and emoji,
// and the template's project becomes the draft project. The draft title and emoji stay.
void startTemplate(Store& store, const StartTemplate& start);

// What the panel's banners do, apart from closing themselves and the panel.
namespace Banners {

// "Ещё 5 минут" plans the same timer again for five minutes.
inline constexpr double fiveMoreSeconds = 5 * 60;
// "Отложить" moves the task's due this many minutes past now.
inline constexpr int snoozeMinutes = 15;

// The time-up banner's "Ещё 5 минут": the ended entry's title, project and emoji for five
// minutes; none without an ended entry.
std::optional<StartTemplate> fiveMore(const std::optional<Entry>& timeUp);
// The due banner's "Начать": a stopwatch-or-draft-length timer from the task; none without one.
std::optional<StartTemplate> startDue(const std::optional<TodoTask>& due);
// The due banner's "Отложить": the task's due moves to the start of the minute 15 minutes
// after `now`. False (nothing changes) without a task.
bool snooze(Store& store, const std::optional<TodoTask>& due, Moment now);

// The banners' second lines: the entry's title, or its project's name when it has none; the
// task's emoji before its title.
QString timeUpDetail(const Entry& timeUp, const QString& projectName);
QString dueDetail(const TodoTask& due);

} // namespace Banners
