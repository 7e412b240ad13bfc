// The texts of a built report: its titles, its cells and its CSV file.

#include "export/core/ExportReport.h"

#include "model/Cal.h"
#include "model/Fmt.h"
#include "platform/Language.h"

namespace {

// The en dash joins time and date ranges, the em dash fills an amount cell that has no amount, and
// the byte-order mark opens the CSV text.
constexpr QChar kEnDash(0x2013);
constexpr QChar kEmDash(0x2014);
constexpr QChar kByteOrderMark(0xFEFF);

const Fmt::DateFormatter& fixedFormat(const AppLanguage& language, const char* format)
{
    return Fmt::formatter(language, QString::fromLatin1(format));
}

const Fmt::DateFormatter& templateFormat(const AppLanguage& language, const char* tmpl)
{
    return Fmt::formatter(language, QString(), QString::fromLatin1(tmpl));
}

// One line of the CSV file, cell by cell.
class CsvLine {
public:
    void bare(const QString& text) { m_cells << text; }
    // The guard runs before quoting, so the apostrophe ends up inside the quotes.
    void quoted(const QString& text) { m_cells << ExportCsv::quoted(ExportCsv::guarded(text)); }
    // Replaces the cell at a position with a quoted text.
    void setQuoted(qsizetype at, const QString& text)
    {
        // Positions out of range are ignored, which lets `csv` pass -1 for a total column the
        // report lacks.
        if (at >= 0 && at < m_cells.size())
            m_cells[at] = ExportCsv::quoted(ExportCsv::guarded(text));
    }
    void appendTo(QString& out) const
    {
        out += m_cells.join(u';');
        out += u'\n';
    }

private:
    QStringList m_cells;
};

} // namespace

QString ExportCsv::guarded(const QString& text)
{
    // Only the first character decides; an empty text is returned unchanged.
    if (text.isEmpty()) return text;
    switch (text.front().unicode()) {
    case u'=':
    case u'+':
    case u'-':
    case u'@':
    case u'\t':
    case u'\r':
        return u'\'' + text;
    default:
        return text;
    }
}

QString ExportCsv::quoted(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        // Each quote is doubled, e.g. a"b becomes "a""b".
        if (c == u'"') out += u'"';
        out += c;
    }
    out += u'"';
    return out;
}

QString ExportReport::periodTitle(const Interval& interval, const ExportOptions& options,
                                  const AppLanguage& language)
{
    // The interval's end is exclusive, so its last second decides whether it is a single day.
    const Moment last = interval.end - 1.0;
    if (Cal::sameDay(interval.start, last))
        return Fmt::upperFirst(templateFormat(language, "EEEEdMMMMy").format(interval.start));
    // A month preset gets the month title only when its interval spans more than one day.
    if (options.preset == ExportPreset::month || options.preset == ExportPreset::lastMonth)
        return Fmt::upperFirst(templateFormat(language, "LLLLy").format(interval.start));
    const Fmt::DateFormatter& dayMonth = templateFormat(language, "dMMMM");
    return dayMonth.format(interval.start) + u' ' + kEnDash + u' ' + dayMonth.format(last);
}

QString ExportReport::title() const
{
    const QString trimmed = m_options.title.trimmed();
    return trimmed.isEmpty() ? m_language->translate("Отчёт о работе") : trimmed;
}

double ExportReport::totalSeconds() const
{
    double sum = 0;
    // Expense rows keep seconds at 0, so they add nothing to the time total.
    for (const ExportRow& r : m_rows)
        sum += r.seconds;
    return sum;
}

double ExportReport::totalAmount() const
{
    double sum = 0;
    // Expense rows carry an amount too, so they are added into this sum along with income.
    for (const ExportRow& r : m_rows)
        sum += r.amount.value_or(0);
    return sum;
}

bool ExportReport::hasAmounts() const
{
    return std::any_of(m_rows.begin(), m_rows.end(),
                       [](const ExportRow& r) { return r.amount.has_value(); });
}

QString ExportReport::time(double seconds) const
{
    return m_options.timeStyle == ExportTimeStyle::decimal ? Fmt::hours(*m_language, seconds)
                                                           : Fmt::short_(*m_language, seconds);
}

QString ExportReport::money(double amount) const
{
    return Fmt::money(*m_language, m_currency, amount);
}

QString ExportReport::cell(const ExportRow& row, ExportColumn column) const
{
    switch (column.value) {
    case ExportColumn::date:
        return row.day ? templateFormat(*m_language, "dMMM").format(*row.day) : QString();
    case ExportColumn::time: {
        if (!row.start) return QString();
        const Fmt::DateFormatter& hm = fixedFormat(*m_language, "HH:mm");
        // A row without an end shows the translated word for now in place of the end time.
        return hm.format(*row.start) + kEnDash +
               (row.end ? hm.format(*row.end) : m_language->translate("сейчас"));
    }
    case ExportColumn::task:
        return row.task;
    case ExportColumn::project:
        return row.project;
    case ExportColumn::comment:
        return row.comment;
    case ExportColumn::duration:
        return row.isExpense ? QString() : time(row.seconds);
    case ExportColumn::amount:
        return row.amount ? money(*row.amount) : QString(kEmDash);
    }
    return QString();
}

QString ExportReport::csv() const
{
    const AppLanguage& lang = *m_language;
    const Fmt::DateFormatter& dayFormat = fixedFormat(lang, "dd.MM.yyyy");
    const Fmt::DateFormatter& hm = fixedFormat(lang, "HH:mm");
    const auto fixed = [](const Fmt::DateFormatter& f, const std::optional<Moment>& m) {
        return m ? f.format(*m) : QString();
    };

    QString out;
    // A rough guess of 64 characters per line, counting the header and total lines as the +2.
    out.reserve((m_rows.size() + 2) * 64);
    out += kByteOrderMark;

    CsvLine header;
    // Where the totals go: positions counted as in the header, the time column taking two.
    qsizetype durationAt = -1, amountAt = -1, cells = 0;
    for (const ExportColumn c : m_columns) {
        switch (c.value) {
        case ExportColumn::date:
            header.bare(lang.translate("Дата"));
            break;
        case ExportColumn::time:
            header.bare(lang.translate("Начало"));
            header.bare(lang.translate("Конец"));
            ++cells;
            break;
        case ExportColumn::task:
            header.bare(lang.translate("Задача"));
            break;
        case ExportColumn::project:
            header.bare(lang.translate("Проект"));
            break;
        case ExportColumn::duration:
            durationAt = cells;
            header.bare(lang.translate("Время"));
            break;
        case ExportColumn::amount:
            amountAt = cells;
            header.bare(lang.translate("Сумма"));
            break;
        case ExportColumn::comment:
            header.bare(lang.translate("Комментарий"));
            break;
        }
        ++cells;
    }
    header.appendTo(out);

    for (const ExportRow& r : m_rows) {
        CsvLine line;
        for (const ExportColumn c : m_columns) {
            switch (c.value) {
            case ExportColumn::date:
                // Date and clock cells come from fixed numeric formats and are written bare,
                // without quotes or the guard.
                line.bare(fixed(dayFormat, r.day));
                break;
            case ExportColumn::time:
                line.bare(fixed(hm, r.start));
                line.bare(fixed(hm, r.end));
                break;
            case ExportColumn::duration:
                if (r.isExpense)
                    line.bare(QString());
                else
                    line.quoted(time(r.seconds));
                break;
            case ExportColumn::amount:
                if (r.amount)
                    line.quoted(money(*r.amount));
                else
                    line.bare(QString());
                break;
            case ExportColumn::task:
            case ExportColumn::project:
            case ExportColumn::comment:
                line.quoted(cell(r, c));
                break;
            }
        }
        line.appendTo(out);
    }

    CsvLine total;
    // The total line gets as many empty cells as the header has.
    for (qsizetype i = 0; i < cells; ++i)
        total.bare(QString());
    // The label takes position 0 whatever column is there, so when duration is the only column,
    // the next line overwrites the label with the time.
    total.setQuoted(0, lang.translate("Итого"));
    total.setQuoted(durationAt, time(totalSeconds()));
    // The amount total is written only when some row has an amount; with no amount column,
    // amountAt is -1 and nothing is set.
    if (hasAmounts()) total.setQuoted(amountAt, money(totalAmount()));
    total.appendTo(out);
    return out;
}
