#pragma once

#include "platform/Moment.h"

#include <QString>
#include <memory>
#include <unicode/uversion.h>

class AppLanguage;
class Defaults;
struct Entry;

U_NAMESPACE_BEGIN
class SimpleDateFormat;
U_NAMESPACE_END

// All date, time, duration and money text of the interface. A number and its unit are joined
// with a no-break space; unit words and the few other words are translated by the language
// passed in, which also gives the locale: nothing here reads the program's language, its
// settings or its clock. Durations are written by integer arithmetic without a locale (ASCII
// digits); numbers that are not finite or do not fit a 64-bit integer saturate (NaN reads as
// 0), so every input gives a text.
//
// Main thread only: the formatter cache has no lock.
namespace Fmt {

// A date formatter in one locale with one pattern. Shared through the cache: callers only
// format with it.
class DateFormatter {
public:
    DateFormatter(std::unique_ptr<icu::SimpleDateFormat> format, QString locale);
    ~DateFormatter();
    DateFormatter(const DateFormatter&) = delete;
    DateFormatter& operator=(const DateFormatter&) = delete;

    QString format(Moment m) const;
    // The date pattern in use (the fixed format, or the locale's pattern for a template).
    QString pattern() const;
    // The ICU locale id it was made with.
    const QString& locale() const { return m_locale; }

private:
    std::unique_ptr<icu::SimpleDateFormat> m_format;
    QString m_locale;
};

// The shared formatter for a fixed pattern ("HH:mm") or a template of fields ("dMMM"), in the
// language's locale. An empty text counts as absent; a format wins over a template; with
// neither the formatter writes nothing. Made once per language, format and template.
const DateFormatter& formatter(const AppLanguage& language, const QString& format,
                               const QString& dateTemplate = QString());

// "1 ч 25 мин": hours and minutes, seconds dropped; under a minute (or negative) "0 мин".
QString short_(const AppLanguage& language, double seconds);
// "1:02:03": hours (not limited to 24), minutes, seconds; negative reads as 0.
QString clock(double seconds);
// "4:05" under an hour, else as clock().
QString compact(double seconds);
// "1:31": hours and minutes rounded to whole minutes, halves away from zero. A negative
// number gives a minus sign and the text of its magnitude.
QString hoursMinutes(double seconds);
// Decimal hours with two fraction digits in the language's locale, no grouping ("1,50").
QString hours(const AppLanguage& language, double seconds);
// "13 %": the share (0 to 1) in whole percent; "<1 %" for a share above 0 and below 0.005.
QString percent(double share);
// The currency of the setting "extra.rates.currency" in these settings; "USD" when absent.
QString currency(const Defaults& settings);
// The amount in the currency (an ISO code in either case, else any text written as the
// symbol), in the language's locale.
QString money(const AppLanguage& language, const QString& currency, double amount);
// A time of day, "21:05": the one time format of the interface, in every language.
QString time(const AppLanguage& language, Moment date);
// The text with its first letter (its first grapheme) in upper case: a date's name at the start
// of a title.
QString upperFirst(const QString& text);
// "Сегодня", "Вчера", else the weekday and date (with the year outside the current year),
// first letter upper case.
QString dayTitle(const AppLanguage& language, Moment date, Moment now);
// "09:05–10:30", or "09:05–сейчас" while the entry runs.
QString range(const AppLanguage& language, const Entry& entry);
// A note's time stamp: its time of day today, else its day and short month.
QString noteDate(const AppLanguage& language, Moment date, Moment now);
// A note's long date and its time of day as time() writes it, never a relative word.
QString noteFull(const AppLanguage& language, Moment date);

} // namespace Fmt
