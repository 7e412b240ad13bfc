#pragma once

#include "support/Berlin.h"
#include "support/TestStore.h"
#include "support/Text.h"

#include <memory>
#include <optional>

// A test store on a fake clock at Wednesday 12 March 2025, 10:00 in Berlin, with tasks found
// and added by title.
struct TaskStore : TestStore {
    explicit TaskStore(Defaults* settings = nullptr)
        : TestStore(berlin(2025, 3, 12, 10, 0), settings)
    {
    }

    std::optional<TodoTask> task(const QString& title) const
    {
        for (const TodoTask& t : store->tasks())
            if (t.title == title) return t;
        return std::nullopt;
    }

    TodoTask addTask(const char* title, int priority = 0)
    {
        store->addTask(u8s(title), std::nullopt, std::nullopt, std::nullopt, priority);
        return *task(u8s(title));
    }

    std::unique_ptr<Store> store;
};
