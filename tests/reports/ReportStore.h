#pragma once

#include "kit/FileDialogs.h"
#include "kit/Motion.h"
#include "model/Cal.h"
#include "model/Extra.h"
#include "platform/Settings.h"
#include "support/TestStore.h"

#include <gtest/gtest.h>

// A store for the report's views: a temporary data folder, its own settings, a fake clock at
// Wednesday 2025-03-26 15:00 (the week of the spring clock change in Europe/Berlin), the
// program's language, file dialogs that answer what a test queues, and still motion unless a
// test asks for the entrance.
struct ReportStore : TestStore {
    ReportStore()
        : TestStore(*Cal::date(2025, 3, 26, 15, 0))
    {
        Motion::setReduceMotion(true);
        files.catchAlerts([this](const QString& message, const QString& informative) {
            alerts.append({message, informative});
        });
    }
    ~ReportStore() { Motion::setReduceMotion(false); }

    std::unique_ptr<Store> store = open();
    FileDialogs files;
    QList<std::pair<QString, QString>> alerts;

    Store& operator*() { return *store; }
    Store* operator->() { return store.get(); }

    Project project(const char* name, const char* color = "blue")
    {
        return store->addProject(QString::fromUtf8(name), ProjectColor(QString::fromLatin1(color)));
    }
    // A finished entry from a wall time for some minutes.
    Entry entry(const char* title, std::optional<QUuid> projectID, int y, int mo, int d, int h,
                int mi, int minutes)
    {
        Entry e;
        e.title = QString::fromUtf8(title);
        e.projectID = projectID;
        e.start = *Cal::date(y, mo, d, h, mi);
        e.end = e.start + minutes * 60.0;
        store->upsert(e);
        return e;
    }
    void setExtra(Extra extra, bool on) { Settings::set(defaults, Settings::extra[extra], on); }
};
