#pragma once

#include "export/ExportSheet.h"
#include "export/core/ExportOptions.h"
#include "export/core/ExportStorage.h"
#include "kit/FileDialogs.h"
#include "kit/Opener.h"
#include "model/Cal.h"
#include "model/Extra.h"
#include "platform/Language.h"
#include "platform/Settings.h"
#include "support/TestStore.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// A store for the export's windows: a temporary data folder, its own settings, a fake clock at
// Wednesday 2025-03-26 15:00 (the week of the spring clock change in Europe/Berlin), file
// dialogs that answer what a test queues and catch the alerts, and an opener that opens
// nothing. Three projects with rates and a week of entries in March.
struct SheetStore : TestStore {
    SheetStore()
        : TestStore(at(2025, 3, 26, 15))
    {
        files.catchAlerts([this](const QString& message, const QString& informative) {
            alerts.append({message, informative});
        });
        opener.catchOpens([](const QString&) { return true; });
    }

    static Moment at(int year, int month, int day, int hour = 0, int minute = 0)
    {
        return *Cal::date(year, month, day, hour, minute);
    }

    std::unique_ptr<Store> store = open();
    FileDialogs files;
    Opener opener;
    QList<std::pair<QString, QString>> alerts;

    Store& operator*() { return *store; }
    Store* operator->() { return store.get(); }

    Project project(const char* name, const char* color = "blue",
                    std::optional<double> rate = std::nullopt)
    {
        Project p =
            store->addProject(QString::fromUtf8(name), ProjectColor(QString::fromLatin1(color)));
        p.rate = rate;
        store->updateProject(p);
        return p;
    }
    Entry entry(const char* title, std::optional<QUuid> projectID, int month, int day, int hour,
                int minute, int minutes, const char* note = "")
    {
        Entry e;
        e.title = QString::fromUtf8(title);
        e.projectID = projectID;
        e.start = at(2025, month, day, hour, minute);
        e.end = e.start + minutes * 60.0;
        e.note = QString::fromUtf8(note);
        store->upsert(e);
        return e;
    }
    void setExtra(Extra extra, bool on) { Settings::set(defaults, Settings::extra[extra], on); }
    void setLast(const ExportOptions& o) { ExportStorage::setLastOptions(defaults, o); }
    std::optional<ExportOptions> last() const { return ExportStorage::lastOptions(defaults); }

    ExportSheet::Deps deps() { return {*store, defaults, language, files, opener, &clock}; }
    std::unique_ptr<ExportSheet> sheet(std::optional<QUuid> projectID = std::nullopt,
                                       std::optional<Interval> interval = std::nullopt)
    {
        return std::make_unique<ExportSheet>(deps(), projectID, interval);
    }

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
            entry("Макеты", w.design.id, 3, 24 + i, 9, 0, (i + 2) * 50, i == 1 ? "Правки" : "");
            entry("Вёрстка", w.site.id, 3, 24 + i, 13, 0, 210 - 30 * i);
            entry("Созвон", w.client.id, 3, 24 + i, 17, 0, 40);
        }
        entry("", std::nullopt, 3, 25, 19, 0, 25);
        return w;
    }
};
