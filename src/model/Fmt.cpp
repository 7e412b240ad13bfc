/*
 * Turns moments, durations, shares and amounts into interface text, building ICU date and number
 * formatters on demand and keeping them in one function-local cache keyed by language or locale
 * and pattern. Date formatters take Cal's time zone when they are built. cache() compares
 * Cal::generation() on every access and empties the date formatter map when it has changed, so
 * formatter() then rebuilds in the current zone. Number formatters for decimal hours and money
 * share a second map, told apart by a key prefix. Durations go through saturate(), so no double
 * reaches an undefined cast, and a failed ICU number formatter falls back to plain two-decimal
 * text.
 */
#include "model/Fmt.h"

#include "model/Cal.h"
#include "model/Entry.h"
#include "platform/Language.h"
#include "platform/Settings.h"

#include <QTextBoundaryFinder>
#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/dtptngen.h>
#include <unicode/numfmt.h>
#include <unicode/smpdtfmt.h>

#include <cmath>
#include <limits>
#include <map>

namespace {

constexpr QChar kNoBreakSpace(0x00A0);
constexpr QChar kEnDash(0x2013);

// Both sides are UTF-16 code units, so the buffer is reinterpreted and taken by length without any
// conversion.
QString fromIcu(const icu::UnicodeString& u)
{
    return QString(reinterpret_cast<const QChar*>(u.getBuffer()), u.length());
}

icu::UnicodeString toIcu(const QString& s)
{
    return icu::UnicodeString(reinterpret_cast<const UChar*>(s.utf16()), int32_t(s.size()));
}

// The id is handed over as Latin-1 bytes because the ICU Locale constructor takes a char string.
icu::Locale icuLocale(const QString& id)
{
    return icu::Locale(id.toLatin1().constData());
}

// A double as a 64-bit integer: truncated toward zero, NaN as 0, out-of-range values held at
// the ends of the range (a plain cast of those is undefined).
qint64 saturate(double v)
{
    if (std::isnan(v)) return 0;
    // 2^63 is exact as a double. Any v at or above it, +infinity included, cannot fit, while -2^63
    // itself still fits, hence the strict test on the low end.
    constexpr double kTwo63 = 9223372036854775808.0;
    if (v >= kTwo63) return std::numeric_limits<qint64>::max();
    if (v < -kTwo63) return std::numeric_limits<qint64>::min();
    return qint64(v);
}

// Truncated whole seconds, with negative and sub-second durations as 0.
qint64 nonNegativeSeconds(double seconds)
{
    // Example: 59.9 truncates to 59, while -3 and 0.4 both give 0.
    const qint64 s = saturate(seconds);
    return s < 1 ? 0 : s;
}

// One cache for the whole program. generation records the Cal zone generation the date formatters
// were made under.
struct Cache {
    quint64 generation = 0;
    // Keyed by language code, fixed format and template joined with '|'. In this file entries
    // leave only when a generation change clears the map.
    std::map<QString, std::unique_ptr<Fmt::DateFormatter>> formatters;
    // Keys start with "hours|" or "money|", so both kinds live in this one map without clashing.
    std::map<QString, std::unique_ptr<icu::NumberFormat>> numbers;
};

// The formatters keep the zone they were made in; a zone switch (tests) drops them all.
Cache& cache()
{
    static Cache c;
    // On a mismatch only the date formatter map is emptied, so the next formatter() call rebuilds
    // in the current zone.
    if (c.generation != Cal::generation()) {
        c.formatters.clear();
        c.generation = Cal::generation();
    }
    return c;
}

const icu::NumberFormat* decimalHours(const QString& locale)
{
    auto& numbers = cache().numbers;
    const QString key = QStringLiteral("hours|") + locale;
    auto it = numbers.find(key);
    // A cached formatter is reused. A failed creation below is never stored, so it is tried again
    // at the next call.
    if (it != numbers.end()) return it->second.get();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> nf(
        icu::NumberFormat::createInstance(icuLocale(locale), status));
    if (U_FAILURE(status) || !nf) return nullptr;
    // No grouping and exactly two fraction digits: 5400 seconds reach here as 1.5 and come out as
    // "1.50" or "1,50", by locale.
    nf->setGroupingUsed(false);
    nf->setMinimumFractionDigits(2);
    nf->setMaximumFractionDigits(2);
    return numbers.emplace(key, std::move(nf)).first->second.get();
}

// True only for exactly three ASCII letters in either case, such as "usd"; any other text is used
// as a free-form symbol.
bool isIsoCurrencyCode(const QString& code)
{
    if (code.size() != 3) return false;
    for (QChar c : code) {
        const char16_t u = c.unicode();
        if (!((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z'))) return false;
    }
    return true;
}

const icu::NumberFormat* currencyFormat(const QString& locale, const QString& code)
{
    auto& numbers = cache().numbers;
    const QString key = QStringLiteral("money|") + locale + u'|' + code;
    auto it = numbers.find(key);
    if (it != numbers.end()) return it->second.get();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> nf(
        icu::NumberFormat::createCurrencyInstance(icuLocale(locale), status));
    if (U_FAILURE(status) || !nf) return nullptr;
    // The code is upper-cased before ICU sees it, so "eur" and "EUR" format alike. The cache key
    // keeps the text as given, so the two get separate entries.
    if (isIsoCurrencyCode(code)) {
        const QString upper = code.toUpper();
        nf->setCurrency(reinterpret_cast<const char16_t*>(upper.utf16()), status);
    } else if (auto* decimal = dynamic_cast<icu::DecimalFormat*>(nf.get())) {
        // Not a currency code: the stored text stands as the symbol, in the locale's currency
        // pattern with the usual two fraction digits.
        decimal->setCurrency(u"XXX", status);
        // The symbols are copied, changed and set back, since the formatter only hands out a const
        // view of its own.
        icu::DecimalFormatSymbols symbols(*decimal->getDecimalFormatSymbols());
        symbols.setSymbol(icu::DecimalFormatSymbols::kCurrencySymbol, toIcu(code));
        symbols.setSymbol(icu::DecimalFormatSymbols::kIntlCurrencySymbol, toIcu(code));
        decimal->setDecimalFormatSymbols(symbols);
        decimal->setMinimumFractionDigits(2);
        decimal->setMaximumFractionDigits(2);
    }
    return numbers.emplace(key, std::move(nf)).first->second.get();
}

// With no formatter, because ICU creation failed, the number is written as plain ASCII with two
// decimals, such as "1.50".
QString formatNumber(const icu::NumberFormat* nf, double v)
{
    if (!nf) return QString::number(v, 'f', 2);
    icu::UnicodeString out;
    nf->format(v, out);
    return fromIcu(out);
}

} // namespace

Fmt::DateFormatter::DateFormatter(std::unique_ptr<icu::SimpleDateFormat> format, QString locale)
    : m_format(std::move(format))
    , m_locale(std::move(locale))
{
}

Fmt::DateFormatter::~DateFormatter() = default;

// Formats in the zone and locale fixed when formatter() built this object.
QString Fmt::DateFormatter::format(Moment m) const
{
    icu::UnicodeString out;
    m_format->format(Cal::toUDate(m), out);
    return fromIcu(out);
}

QString Fmt::DateFormatter::pattern() const
{
    icu::UnicodeString out;
    m_format->toPattern(out);
    return fromIcu(out);
}

// The returned reference points into the cache map and is destroyed when a zone generation change
// clears that map.
const Fmt::DateFormatter& Fmt::formatter(const AppLanguage& language, const QString& format,
                                         const QString& dateTemplate)
{
    // The key uses the language code, while the ICU locale below comes from language.locale().
    const QString key = language.code() + u'|' + format + u'|' + dateTemplate;
    auto& formatters = cache().formatters;
    auto it = formatters.find(key);
    if (it != formatters.end()) return *it->second;

    const QString localeId = language.locale();
    const icu::Locale locale = icuLocale(localeId);
    icu::UnicodeString pattern;
    if (!format.isEmpty()) {
        pattern = toIcu(format);
    } else if (!dateTemplate.isEmpty()) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::DateTimePatternGenerator> generator(
            icu::DateTimePatternGenerator::createInstance(locale, status));
        if (U_SUCCESS(status) && generator) {
            pattern = generator->getBestPattern(toIcu(dateTemplate), status);
            if (U_FAILURE(status)) pattern.remove();
        }
    }
    UErrorCode status = U_ZERO_ERROR;
    auto icuFormat = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
    if (U_FAILURE(status)) {
        // A pattern ICU refuses formats nothing rather than failing.
        status = U_ZERO_ERROR;
        icuFormat = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(), locale, status);
    }
    // The zone is fixed here, at creation, which is why cache() drops the date formatters when
    // Cal::generation() changes.
    icuFormat->setTimeZone(Cal::timeZone());
    auto made = std::make_unique<DateFormatter>(std::move(icuFormat), localeId);
    return *formatters.emplace(key, std::move(made)).first->second;
}

QString Fmt::short_(const AppLanguage& language, double seconds)
{
    // Example: 5400 s gives h 1 and m 30 and takes the last branch. 3600 s gives m 0 and the
    // hours-only text. 59 s gives 0 minutes.
    const qint64 s = nonNegativeSeconds(seconds);
    const qint64 h = s / 3600;
    const qint64 m = (s / 60) % 60;
    if (s < 3600) return QString::number(m) + kNoBreakSpace + language.translate("мин");
    if (m == 0) return QString::number(h) + kNoBreakSpace + language.translate("ч");
    return QString::number(h) + kNoBreakSpace + language.translate("ч") + u' ' +
           QString::number(m) + kNoBreakSpace + language.translate("мин");
}

QString Fmt::clock(double seconds)
{
    const qint64 s = nonNegativeSeconds(seconds);
    // Hours are not reduced modulo 24: 90000 s gives "25:00:00", and 3723 s gives "1:02:03".
    return QString::asprintf("%lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                             static_cast<long long>((s / 60) % 60), static_cast<long long>(s % 60));
}

QString Fmt::compact(double seconds)
{
    qint64 s = saturate(seconds);
    // The original seconds go to clock(), which truncates the same way, so both paths agree. 245 s
    // reaches the lower branch and gives "4:05".
    if (s >= 3600) return clock(seconds);
    if (s < 0) s = 0;
    return QString::asprintf("%lld:%02lld", static_cast<long long>(s / 60),
                             static_cast<long long>(s % 60));
}

QString Fmt::hoursMinutes(double seconds)
{
    // std::round sends halves away from zero. 5490 s is 91.5 minutes and becomes 92, written
    // "1:32". -90 s is -1.5 and becomes -2, written "-0:02".
    qint64 minutes = saturate(std::round(seconds / 60.0));
    const bool negative = minutes < 0;
    // Negating the lowest qint64 would overflow, so that one value is held at the largest instead.
    if (negative)
        minutes = minutes == std::numeric_limits<qint64>::min() ? std::numeric_limits<qint64>::max()
                                                                : -minutes;
    return QString::asprintf("%s%lld:%02lld", negative ? "-" : "",
                             static_cast<long long>(minutes / 60),
                             static_cast<long long>(minutes % 60));
}

QString Fmt::hours(const AppLanguage& language, double seconds)
{
    return formatNumber(decimalHours(language.locale()), seconds / 3600.0);
}

QString Fmt::percent(double share)
{
    // A share that would round to 0 but is above 0 shows "<1 %". 0.005 itself rounds to 1, and
    // 0.134 rounds to 13. Zero and negative shares take the rounding path.
    if (share > 0 && share < 0.005) return QStringLiteral("<1") + kNoBreakSpace + u'%';
    const qint64 n = saturate(std::round(share * 100.0));
    return QString::number(n) + kNoBreakSpace + u'%';
}

QString Fmt::currency(const Defaults& settings)
{
    return Settings::get(settings, Settings::ratesCurrency);
}

QString Fmt::money(const AppLanguage& language, const QString& currency, double amount)
{
    return formatNumber(currencyFormat(language.locale(), currency), amount);
}

QString Fmt::dayTitle(const AppLanguage& language, Moment date, Moment now)
{
    // Today and yesterday are judged by Cal against the given now, not a clock read here.
    if (Cal::isToday(date, now)) return language.translate("Сегодня");
    if (Cal::isYesterday(date, now)) return language.translate("Вчера");
    // The "y" field is added only when date and now fall in different years.
    const QString tmpl =
        Cal::sameYear(date, now) ? QStringLiteral("EEEEdMMMM") : QStringLiteral("EEEEdMMMMy");
    return upperFirst(formatter(language, QString(), tmpl).format(date));
}

QString Fmt::time(const AppLanguage& language, Moment date)
{
    return formatter(language, QStringLiteral("HH:mm")).format(date);
}

QString Fmt::range(const AppLanguage& language, const Entry& entry)
{
    // An en dash joins the two times with no spaces. A running entry, which has no end, gets the
    // translated word in place of a time.
    return time(language, entry.start) + kEnDash +
           (entry.end ? time(language, *entry.end) : language.translate("сейчас"));
}

QString Fmt::noteDate(const AppLanguage& language, Moment date, Moment now)
{
    if (Cal::isToday(date, now)) return time(language, date);
    return formatter(language, QString(), QStringLiteral("dMMM")).format(date);
}

QString Fmt::noteFull(const AppLanguage& language, Moment date)
{
    // The locale's long date joined to the 24-hour time the rest of the interface shows: its
    // own short time style would write "9:16 PM" where the list beside it says "21:16".
    return formatter(language, QString(), QStringLiteral("yMMMMdHHmm")).format(date);
}

QString Fmt::upperFirst(const QString& text)
{
    // Empty text has no grapheme, so it is returned unchanged.
    if (text.isEmpty()) return text;
    // The first grapheme may span several code units, such as a base letter with combining marks,
    // so the boundary finder is used rather than the first QChar. toUpper may also change its
    // length.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    // A boundary at or before 0 means none was found, and the text is then returned unchanged.
    if (end <= 0) return text;
    return text.left(end).toUpper() + text.mid(end);
}
