#pragma once

#include "model/TodoTask.h"
#include "tasks/TaskMenu.h"

class Store;

// The "Проект" submenu of a task: "Без проекта", then the projects in the stored order that are
// not archived or are the task's own, the task's project checked. A choice is written at once.
namespace TaskProjectMenu {
TaskMenuItem menu(const TodoTask& task, Store& store);
}
