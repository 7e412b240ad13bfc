#pragma once

#include "model/Cal.h"
#include "support/TestStore.h"

// A store for the kit's views: a temporary data folder, its own settings, a fake clock at
// Thursday 2026-03-12 10:00 in the test's time zone and a fake scheduler that runs as the clock
// is advanced.
struct KitStore : TestStore {
    KitStore()
        : TestStore(*Cal::date(2026, 3, 12, 10, 0))
    {
    }
    std::unique_ptr<Store> store = open();

    Store& operator*() { return *store; }
    Store* operator->() { return store.get(); }

    // Both switches that expenses count under.
    void expensesOn(bool on)
    {
        defaults.set(QStringLiteral("extra.rates"), true);
        defaults.set(QStringLiteral("extra.rates.expenses"), on);
    }
    Project project(const char* name, std::optional<double> rate = std::nullopt,
                    std::optional<double> fixedPrice = std::nullopt,
                    std::optional<QString> emoji = std::nullopt)
    {
        Project p =
            store->addProject(QString::fromUtf8(name), ProjectColor(QStringLiteral("blue")));
        p.rate = rate;
        p.fixedPrice = fixedPrice;
        p.emoji = emoji;
        store->updateProject(p);
        return p;
    }
    // A finished entry of the project, of `seconds`, ending an hour before now.
    void work(const QUuid& projectID, double seconds)
    {
        Entry e;
        e.projectID = projectID;
        e.end = clock.now() - 3600.0;
        e.start = *e.end - seconds;
        store->upsert(e);
    }
    Expense expense(const QUuid& projectID, const char* title, double amount, Moment date)
    {
        Expense x;
        x.projectID = projectID;
        x.title = QString::fromUtf8(title);
        x.amount = amount;
        x.date = date;
        store->editExpenses([&](QList<Expense>& list) { list.append(x); });
        return x;
    }
};
