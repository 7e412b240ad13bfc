#pragma once

#include "kit/FileDialogs.h"
#include "kit/Motion.h"
#include "kit/Opener.h"
#include "model/Cal.h"
#include "model/Extra.h"
#include "platform/Settings.h"
#include "support/TestStore.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>

// A store for the windows that show a report (the report page, the year review, the export
// sheet): a temporary data folder, its own settings, a fake clock at Wednesday 2025-03-26 15:00
// (the week of the spring clock change in Europe/Berlin), the program's language, file dialogs
// that answer what a test queues and catch the alerts, an opener that opens nothing, and still
// motion unless a test asks for the report's entrance.
struct ReportStore : TestStore {
    ReportStore()
        : TestStore(at(2025, 3, 26, 15))
    {
        Motion::setReduceMotion(true);
        files.catchAlerts([this](const QString& message, const QString& informative) {
            alerts.append({message, informative});
        });
        opener.catchOpens([](const QString&) { return true; });
    }
    ~ReportStore() { Motion::setReduceMotion(false); }

    static Moment at(int year, int month, int day, int hour = 0, int minute = 0)
    {
        return *Cal::date(year, month, day, hour, minute);
    }

    std::unique_ptr<Store> store = open();
    FileDialogs files;
    Opener opener{scheduler};
    QList<std::pair<QString, QString>> alerts;

    Store& operator*() { return *store; }
    Store* operator->() { return store.get(); }

    Project project(const char* name, const char* color = "blue",
                    std::optional<double> rate = std::nullopt)
    {
        Project p =
            store->addProject(QString::fromUtf8(name), ProjectColor(QString::fromLatin1(color)));
        if (!rate) return p;
        p.rate = rate;
        store->updateProject(p);
        return p;
    }
    // A finished entry from a wall time for some minutes.
    Entry entry(const char* title, std::optional<QUuid> projectID, int year, int month, int day,
                int hour, int minute, int minutes, const char* note = "")
    {
        Entry e;
        e.title = QString::fromUtf8(title);
        e.projectID = projectID;
        e.start = at(year, month, day, hour, minute);
        e.end = e.start + minutes * 60.0;
        e.note = QString::fromUtf8(note);
        store->upsert(e);
        return e;
    }
    void setExtra(Extra extra, bool on) { Settings::set(defaults, Settings::extra[extra], on); }

    // The fixture week: design, site and a client call each day from Monday 24 March, an
    // entry without a project and a note on some.
    struct Week {
        Project design, site, client;
    };
    Week fillWeek()
    {
        Week w{project("Дизайн", "purple", 40), project("Сайт", "orange", 30),
               project("Клиент", "blue")};
        for (int i = 0; i < 3; ++i) {
            entry("Макеты", w.design.id, 2025, 3, 24 + i, 9, 0, (i + 2) * 50,
                  i == 1 ? "Правки" : "");
            entry("Вёрстка", w.site.id, 2025, 3, 24 + i, 13, 0, 210 - 30 * i);
            entry("Созвон", w.client.id, 2025, 3, 24 + i, 17, 0, 40);
        }
        entry("", std::nullopt, 2025, 3, 25, 19, 0, 25);
        return w;
    }
};
