/*
 * Tells whether a draft holds anything, and turns it into a stored task, resetting its per-task
 * choices afterwards.
 */
#include "tasks/TaskDraft.h"

#include "platform/Text.h"
#include "store/Store.h"

bool TaskDraft::isSet() const
{
    return !title.isEmpty() || priority > 0 || emoji.has_value() || due.has_value() ||
           project.has_value();
}

std::optional<QUuid> TaskDraft::projectOr(std::optional<QUuid> fallback) const
{
    return project ? *project : fallback;
}

void TaskDraft::addTo(Store& store, const QString& typed, std::optional<QUuid> fallbackProject)
{
    store.addTask(typed, projectOr(fallbackProject), due, dueMinutes, priority, emoji);
    // After a blank line the due, priority and emoji all stay for the next attempt; the title is
    // cleared either way.
    if (!tav::Text::isBlank(typed)) {
        due.reset();
        dueMinutes.reset();
        priority = 0;
        emoji.reset();
    }
    title.clear();
}
