#pragma once

#include "model/Cal.h"
#include "support/TestStore.h"

// A store for the journal's views: a temporary data folder, its own settings, a fake clock at
// Thursday 2026-03-12 15:00 and a fake scheduler that runs as the clock is advanced.
struct JournalStore : TestStore {
    JournalStore()
        : TestStore(*Cal::date(2026, 3, 12, 15, 0))
    {
    }
    std::unique_ptr<Store> store = open();

    Store& operator*() { return *store; }
    Store* operator->() { return store.get(); }

    Project project(const char* name, std::optional<QString> emoji = std::nullopt)
    {
        Project p =
            store->addProject(QString::fromUtf8(name), ProjectColor(QStringLiteral("blue")));
        p.emoji = emoji;
        store->updateProject(p);
        return p;
    }
    // A finished entry on the day `daysAgo` before today, from h:m for `minutes`.
    Entry entry(const char* title, int daysAgo, int hour, int minute, int minutes,
                std::optional<QUuid> projectID = std::nullopt)
    {
        Entry e;
        e.title = QString::fromUtf8(title);
        e.projectID = projectID;
        e.start = *Cal::date(2026, 3, 12 - daysAgo, hour, minute);
        e.end = e.start + minutes * 60.0;
        store->upsert(e);
        return e;
    }
    Entry running(const char* title, int minutesAgo)
    {
        store->start(QString::fromUtf8(title), std::nullopt, Given<double>::none());
        Entry e = *store->running();
        e.start = clock.now() - minutesAgo * 60.0;
        store->upsert(e);
        return e;
    }
};
