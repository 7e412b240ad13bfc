#pragma once

#include "export/core/ExportOptions.h"
#include "platform/Moment.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>

class AppLanguage;
class Store;

// One row of an export report.
struct ExportRow {
    QUuid id;
    // The start of the row's day when the grouping key has a day; an expense's own date.
    std::optional<Moment> day;
    // Per-entry rows only: the entry's start and end (no end while it runs).
    std::optional<Moment> start;
    std::optional<Moment> end;
    // Empty when not part of the row's key.
    QString task;
    QString project;
    // The distinct notes of the row's entries, joined by "; ".
    QString comment;
    // After rounding.
    double seconds = 0;
    // Income by the hourly rates; absent when no rate applies.
    std::optional<double> amount;
    bool isExpense = false;
};

// One built report: the rows of the store's entries (and, with amounts, expenses) for a set of
// options, with the texts of its header. A value: built once, then read by the preview, the PDF
// and the CSV text. It writes its texts in the language it was built with, which must outlive
// it (the program's language lives as long as the program).
class ExportReport {
public:
    // Reads the store's entries, projects and expenses and, in the store's settings, "extra.rates",
    // "extra.rates.currency" and "extra.clientReport.name"; writes in `language`. `now` is the
    // moment the period is taken at and up to which a running entry counts. Changes nothing.
    static ExportReport build(const Store& store, const ExportOptions& options, Moment now,
                              const AppLanguage& language);
    // The same in the store's own language.
    static ExportReport build(const Store& store, const ExportOptions& options, Moment now);

    // The title of a period: a single day with its weekday, a month preset as month and year,
    // anything else as a range of days.
    static QString periodTitle(const Interval& interval, const ExportOptions& options,
                               const AppLanguage& language);

    const ExportOptions& options() const { return m_options; }
    const QString& period() const { return m_period; }
    const QString& projectsTitle() const { return m_projectsTitle; }
    // The stored client-report name as it was typed (not trimmed); empty when absent.
    const QString& author() const { return m_author; }
    const QList<ExportRow>& rows() const { return m_rows; }
    // The effective columns, in the order of the cases; `duration` is always there.
    const QList<ExportColumn>& columns() const { return m_columns; }
    const AppLanguage& language() const { return *m_language; }
    // The currency code amounts are written in.
    const QString& currency() const { return m_currency; }

    // The options' title trimmed, or the default title.
    QString title() const;
    double totalSeconds() const;
    // The sum of the amounts of the rows that have one; 0 when none has.
    double totalAmount() const;
    bool hasAmounts() const;
    // Seconds in the options' time style.
    QString time(double seconds) const;
    QString money(double amount) const;
    // The text of one cell, as the PDF and the preview show it.
    QString cell(const ExportRow& row, ExportColumn column) const;

    // The CSV file: a byte-order mark, the header, one line per row and the total line; ";"
    // between cells, a line feed after every line. Texts that a spreadsheet would read as a
    // formula get an apostrophe in front; quoted cells double their quotes.
    QString csv() const;

private:
    ExportReport() = default;

    ExportOptions m_options;
    QString m_period;
    QString m_projectsTitle;
    QString m_author;
    QList<ExportRow> m_rows;
    QList<ExportColumn> m_columns;
    const AppLanguage* m_language = nullptr;
    QString m_currency;
};

namespace ExportCsv {
// The formula guard: an apostrophe in front of a text that begins with "=", "+", "-", "@", a
// tab or a carriage return.
QString guarded(const QString& text);
// The guarded text in double quotes, its own quotes doubled.
QString quoted(const QString& text);
} // namespace ExportCsv
