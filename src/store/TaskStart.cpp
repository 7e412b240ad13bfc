/*
 * Starts the store's timer from a to-do task's title, project and emoji.
 */
#include "store/TaskStart.h"

#include "store/Store.h"

void startFromTask(Store& store, const TodoTask& task)
{
    store.start(task.title, task.projectID, {}, task.emoji);
}
