/*
 * Gives the export tests their shared ground: moments in the test's zone, the program's languages
 * built once each, and the Base fixture. Base owns a TestStore on a fake clock and the Store
 * opened from it. Its helpers add projects, entries and expenses straight into the store's lists
 * and build reports at the clock's moment. readFile reads a written file back whole.
 */
#pragma once

#include "export/core/ExportOptions.h"
#include "export/core/ExportReport.h"
#include "model/Cal.h"
#include "model/Extra.h"
#include "platform/Language.h"
#include "platform/Settings.h"
#include "support/TestStore.h"
#include "support/Text.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <ostream>

// Lets gtest show QString values quoted, as UTF-8, in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace ExportFixture {

inline QStringList texts(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* text : list)
        out << QString::fromUtf8(text);
    return out;
}

// A moment of the test's zone (the programs run in Europe/Berlin).
inline Moment at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    // An impossible date fails the current test but still returns a default Moment, so the caller
    // runs on.
    const std::optional<Moment> m = Cal::date(year, month, day, hour, minute, second);
    EXPECT_TRUE(m);
    return m.value_or(Moment());
}

// The program's languages with their real tables.
inline const AppLanguage& russian()
{
    // Each language is built on first use and then shared by every test in the program.
    static const AppLanguage language(QStringLiteral("ru"));
    return language;
}

inline const AppLanguage& english()
{
    // The English table is read from the source tree when the language is first built.
    static const AppLanguage language(QStringLiteral("en"),
                                      AppLanguage::readTable(QStringLiteral(
                                          TAVRINE_SOURCE_DIR "/resources/translations/en.tsv")));
    return language;
}

inline const AppLanguage& chinese()
{
    static const AppLanguage language(
        QStringLiteral("zh-Hans"), AppLanguage::readTable(QStringLiteral(
                                       TAVRINE_SOURCE_DIR "/resources/translations/zh-Hans.tsv")));
    return language;
}

// A store of the test's own, on a fake clock, writing in Russian, with rates switched on and
// the currency USD.
class Base : public ::testing::Test {
protected:
    // Rates start on; a subclass such as AutoReportRun may switch them off in its own constructor.
    explicit Base(Moment now = at(2025, 3, 10, 18, 0))
        : t(now, nullptr, russian())
        , store(t.open())
    {
        setRates(true);
        Settings::set(t.defaults, Settings::ratesCurrency, QStringLiteral("USD"));
    }

    void setRates(bool on) { Settings::set(t.defaults, Settings::extra[Extra::rates], on); }
    void setExpenses(bool on) { Settings::set(t.defaults, Settings::ratesExpenses, on); }

    // Returns the same value it appended, so its id can be passed to entry and expense.
    Project project(const QString& name, std::optional<double> rate = std::nullopt)
    {
        Project p;
        p.name = name;
        p.rate = rate;
        store->editProjects([&](QList<Project>& list) { list.append(p); });
        return p;
    }

    // Entries go into the list as they are (no trimming), newest first as the store keeps them.
    Entry entry(const QString& title, std::optional<QUuid> projectID, Moment start,
                std::optional<Moment> end, const QString& note = QString())
    {
        Entry e;
        e.title = title;
        e.projectID = projectID;
        e.start = start;
        e.end = end;
        e.note = note;
        // Sorting after each append keeps the list newest first. stable_sort keeps entries with
        // equal starts in the order they were added.
        store->editEntries([&](QList<Entry>& list) {
            list.append(e);
            std::stable_sort(list.begin(), list.end(),
                             [](const Entry& a, const Entry& b) { return a.start > b.start; });
        });
        return e;
    }

    Expense expense(const QUuid& projectID, const QString& title, double amount, Moment date)
    {
        Expense x;
        x.projectID = projectID;
        x.title = title;
        x.amount = amount;
        x.date = date;
        store->editExpenses([&](QList<Expense>& list) { list.append(x); });
        return x;
    }

    // Options of a custom period from `first` to `last` (whole days).
    static ExportOptions days(Moment first, Moment last)
    {
        // The options take first as their moment. In AutoReportTest, days(1 March, 31 March)
        // covers the whole of March.
        ExportOptions o(first);
        o.preset = ExportPreset::custom;
        o.customStart = first;
        o.customEnd = last;
        return o;
    }

    // The report's moment is the fake clock's, so advancing the clock changes what the presets
    // cover.
    ExportReport build(const ExportOptions& o, const AppLanguage& language = russian())
    {
        return ExportReport::build(*store, o, t.clock.now(), language);
    }

    // t is declared before store and so is built first; the constructor opens store from t.
    TestStore t;
    std::unique_ptr<Store> store;
};

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace ExportFixture
