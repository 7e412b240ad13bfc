#pragma once

#include "model/Cal.h"
#include "support/TestStore.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

// A store for the journal's sheets: a temporary data folder, its own settings, a fake clock at
// Thursday 2026-03-12 10:00 in the test's time zone (Berlin) and a fake scheduler that runs as
// the clock is advanced; and a window for the sheets to sit over.
struct SheetStore : TestStore {
    SheetStore()
        : TestStore(*Cal::date(2026, 3, 12, 10, 0))
    {
    }
    std::unique_ptr<Store> store = open();
    QWidget window;

    Store& operator*() { return *store; }
    Store* operator->() { return store.get(); }

    static Moment at(int year, int month, int day, int hour, int minute = 0)
    {
        return *Cal::date(year, month, day, hour, minute);
    }
    // A stored entry from start to end (none: running).
    Entry add(const char* title, Moment start, std::optional<Moment> end,
              std::optional<QUuid> projectID = std::nullopt)
    {
        Entry e;
        e.title = QString::fromUtf8(title);
        e.start = start;
        e.end = end;
        e.projectID = projectID;
        store->upsert(e);
        return e;
    }
    Project project(const char* name, const char* color = "blue")
    {
        return store->addProject(QString::fromUtf8(name), ProjectColor(QString::fromUtf8(color)));
    }
    // Months before `limit` are closed.
    void closeBefore(Moment limit)
    {
        defaults.set(QStringLiteral("extra.closeMonths"), true);
        store->setLockedBefore(limit);
    }
    // One archived thing of every kind, plus an archived project.
    struct Filled {
        Project archivedProject;
        Project deletedProject;
        Entry entry;    // finished
        Entry untitled; // no title: listed under its project's name
        Entry running;  // deleted while it ran
        Expense expense;
        TodoTask task;
        Note note;
    };
    Filled fillArchive()
    {
        Filled f;
        f.archivedProject = project("Старый сайт", "teal");
        Project withEmoji = f.archivedProject;
        withEmoji.emoji = QStringLiteral("🌐");
        store->updateProject(withEmoji);
        store->setArchived(true, withEmoji.id);
        f.archivedProject = *store->project(withEmoji.id);
        f.deletedProject = project("Черновики", "purple");
        const Project kept = project("Клиент", "orange");
        f.entry = add("Созвон с клиентом", at(2026, 3, 11, 9), at(2026, 3, 11, 10, 25), kept.id);
        f.untitled = add("", at(2026, 3, 10, 14), at(2026, 3, 10, 15), kept.id);
        store->start(QStringLiteral("Вёрстка"), std::nullopt, Given<double>::none());
        f.running = *store->running();
        clock.advance(45 * 60);
        store->deleteEntries({f.running.id});
        store->deleteEntries({f.entry.id, f.untitled.id});
        Expense x;
        x.projectID = kept.id;
        x.title = QStringLiteral("Хостинг");
        x.amount = 12.5;
        x.date = at(2026, 3, 9, 12);
        store->editExpenses([&](QList<Expense>& list) { list.append(x); });
        store->deleteExpense(x.id);
        f.expense = x;
        store->addTask(QStringLiteral("Купить домен"), kept.id);
        f.task = store->tasks().last();
        f.task.emoji = QStringLiteral("🛒");
        store->updateTask(f.task);
        store->deleteTask(f.task.id);
        f.note = store->addNote(QStringLiteral("Идеи\nвторая строка"));
        store->deleteNote(f.note.id);
        store->deleteProject(f.deletedProject.id);
        clock.advance(60);
        return f;
    }

    // Lets the debounced save write data.json and reads it back into a second store: what the
    // file holds, through the program's own reader.
    std::unique_ptr<Store> saved()
    {
        scheduler.advance(Store::saveDelay + 0.01);
        return open();
    }
};

inline void PrintTo(const Moment& m, std::ostream* os)
{
    const Cal::Fields f = Cal::fields(m);
    *os << f.year << '-' << f.month << '-' << f.day << ' ' << f.hour << ':' << f.minute << ':'
        << f.second << " (" << m.secs << ')';
}
