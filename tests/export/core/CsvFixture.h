#pragma once

#include "export/core/ExportOptions.h"
#include "model/Cal.h"
#include "model/Extra.h"
#include "platform/Settings.h"
#include "store/Store.h"

#include <QList>
#include <QString>

// The small fixtures of the CSV texts: entries whose texts hold every character a CSV writer must
// take care of (";", quotes, line breaks, the first characters a spreadsheet reads as a formula,
// tab and carriage return), an empty comment and a running entry, on two days of March 2025.
namespace CsvFixture {

inline Moment at(int day, int hour, int minute = 0)
{
    return Cal::date(2025, 3, day, hour, minute).value_or(Moment());
}

// The moment the reports are built at: the evening of 11 March 2025.
inline Moment now()
{
    return at(11, 18);
}

// Fills the store (its lists replaced as they are, without the trimming of Store::upsert, as a
// data file may hold them) and switches rates on, in USD, with an author.
inline void fill(Store& store)
{
    Defaults& settings = store.defaults();
    Settings::set(settings, Settings::extra[Extra::rates], true);
    Settings::set(settings, Settings::ratesCurrency, QStringLiteral("USD"));
    Settings::set(settings, Settings::clientReportName, QString::fromUtf8("Тевран"));

    Project client;
    client.name = QString::fromUtf8("Клиент; \"Главный\"");
    client.rate = 60;
    Project other;
    other.name = QString::fromUtf8("=Другой");
    store.setProjects({client, other});

    struct Row {
        const char* title;
        const Project* project;
        int day, hour, minute, minutes;
        const char* note;
    };
    const Row rows[] = {
        {"Макет; главная", &client, 10, 9, 0, 50, "правки \"по тексту\""},
        {"строка 1\nстрока 2", &client, 10, 10, 0, 30, ""},
        {"=SUM(A1:A3)", &other, 10, 11, 15, 7, "+1 к смете"},
        {"+7 999 000-00-00", nullptr, 10, 12, 0, 22, "-"},
        {"-скидка", &client, 10, 13, 0, 15, "@Ира, проверь"},
        {"@упоминание", &other, 11, 9, 0, 45, "\tс табуляцией"},
        {"\tтабуляция", &client, 11, 10, 0, 60, "\rвозврат каретки"},
        {"\rвозврат", nullptr, 11, 11, 30, 5, "две\r\nстроки"},
        {"", &client, 11, 13, 0, 90, ""},
    };
    QList<Entry> entries;
    for (const Row& r : rows) {
        Entry e;
        e.title = QString::fromUtf8(r.title);
        if (r.project) e.projectID = r.project->id;
        e.start = at(r.day, r.hour, r.minute);
        e.end = e.start + r.minutes * 60.0;
        e.note = QString::fromUtf8(r.note);
        entries.prepend(e);
    }
    // A timer still running at the time of the report.
    Entry running;
    running.title = QString::fromUtf8("Созвон");
    running.projectID = client.id;
    running.start = at(11, 17, 20);
    entries.prepend(running);
    store.setEntries(entries);
}

// Every entry on its own line with every column: the texts as they are.
inline ExportOptions perEntry()
{
    ExportOptions o(now());
    o.preset = ExportPreset::custom;
    o.customStart = at(10, 0);
    o.customEnd = at(11, 0);
    o.grouping = ExportGrouping::entry;
    o.columns = {ExportColumn::date,    ExportColumn::time,     ExportColumn::task,
                 ExportColumn::project, ExportColumn::duration, ExportColumn::amount,
                 ExportColumn::comment};
    return o;
}

// Per day and task, rounded to 15 minutes, in decimal hours.
inline ExportOptions perDay()
{
    ExportOptions o = perEntry();
    o.grouping = ExportGrouping::day;
    o.roundMinutes = 15;
    o.timeStyle = ExportTimeStyle::decimal;
    return o;
}

} // namespace CsvFixture
