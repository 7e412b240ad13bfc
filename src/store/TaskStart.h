#pragma once

#include "model/TodoTask.h"

class Store;

// Starts a timer from a task through the store's start: whatever runs ends without its stop
// click, the start click plays, the new entry carries the task's title (trimmed), project and
// emoji, takes the draft countdown length only while countdowns are on, and its project becomes
// the draft project. The task itself stays as it is.
void startFromTask(Store& store, const TodoTask& task);
