/*
 * Converts moments, UUIDs and records to and from JSON values. A moment is written either as
 * seconds since the reference or as fixed-width ISO 8601 text. The text comes from integer
 * civil-date arithmetic on the proleptic Gregorian calendar, so it never depends on a time zone.
 * Writing prefers a UTC form ending in "Z" and falls back to a numeric offset for moments just
 * outside the years 0000 to 9999; parseIso8601 reads both forms. Record encode and decode are thin
 * wrappers over encodeRecord and decodeRecord, stamped out by a macro for the listed types and
 * explicitly instantiated for the archive item types.
 */
#include "model/Json.h"

#include "model/JsonRecord.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace {

using Json::Coder;
using Json::DecodeError;
using Json::EncodeError;

// Moments the text form can hold: 0000-01-01T00:00:00Z to 9999-12-31T23:59:59Z.
constexpr double kFirstWritable = -62167219200.0;
constexpr double kLastWritable = 253402300799.0;

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
constexpr qint64 daysFromCivil(qint64 y, unsigned m, unsigned d)
{
    // Moving January and February to the end of the previous year puts the leap day last in the
    // year. Example: 2000-03-01 gives 11017, as checked below.
    y -= m <= 2;
    // Floor division into 400-year eras for negative years, since C++ division truncates toward
    // zero.
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // Day of the March-based year: (153*m'+2)/5 counts the days before month m' with the
    // calendar's pattern of 31- and 30-day months.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    // Day of the 400-year era: 365 per year, plus one every 4 years, less one every 100.
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The subtracted constant makes 1970-01-01 day 0, as the first static_assert checks.
    return era * 146097 + qint64(doe) - 719468;
}

struct Civil {
    qint64 year;
    unsigned month;
    unsigned day;
};

constexpr Civil civilFromDays(qint64 z)
{
    // Inverse of daysFromCivil: the same shift moves the count back onto the March-based era
    // origin.
    z += 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    // Year of the era, taking out the leap days at 4, 100 and 400 years so that dividing by 365 is
    // exact.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 y = qint64(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // Months 1 and 2 here belong to the next civil year of the March-based year, hence the +1.
    return {y + (m <= 2), m, d};
}

constexpr bool isLeap(qint64 y)
{
    // Gregorian rule: 1900 is not a leap year, while 2000 and 2024 are.
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

constexpr unsigned daysInMonth(qint64 y, unsigned m)
{
    constexpr unsigned table[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must be 1 to 12; parseIso8601 checks the month before it calls this.
    return m == 2 && isLeap(y) ? 29 : table[m - 1];
}

// Compile-time checks of both directions at the epoch and on the day after a leap day.
static_assert(daysFromCivil(1970, 1, 1) == 0);
static_assert(daysFromCivil(2000, 3, 1) == 11017);
static_assert(civilFromDays(11017).year == 2000 && civilFromDays(11017).month == 3);

} // namespace

namespace Json::detail {

QString uuidText(const QUuid& id)
{
    // Digits are upper case. parseUuid accepts either case, so the text reads back to the same id.
    static constexpr char16_t hex[] = u"0123456789ABCDEF";
    char16_t buf[36];
    int at = 0;
    auto put = [&](quint64 value, int digits) {
        for (int i = digits - 1; i >= 0; --i)
            buf[at++] = hex[(value >> (4 * i)) & 0xF];
    };
    // The fields follow the 8-4-4-4-12 layout. data1 to data3 are written as numbers and data4
    // byte by byte, which gives the RFC 4122 byte order parseUuid reads.
    put(id.data1, 8);
    buf[at++] = u'-';
    put(id.data2, 4);
    buf[at++] = u'-';
    put(id.data3, 4);
    buf[at++] = u'-';
    put(id.data4[0], 2);
    put(id.data4[1], 2);
    buf[at++] = u'-';
    for (int i = 2; i < 8; ++i)
        put(id.data4[i], 2);
    return QString(reinterpret_cast<const QChar*>(buf), 36);
}

std::optional<QUuid> parseUuid(const QString& s)
{
    // Only the hyphenated 36-character form is read, so braces or a missing hyphen fail.
    if (s.size() != 36) return std::nullopt;
    const QChar* c = s.constData();
    quint8 bytes[16];
    int n = 0;
    for (int i = 0; i < 36;) {
        // Hyphens must sit at exactly 8, 13, 18 and 23. Every other position must be a hex digit,
        // read in pairs into the 16 bytes.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c[i] != u'-') return std::nullopt;
            ++i;
            continue;
        }
        int pair = 0;
        for (int k = 0; k < 2; ++k, ++i) {
            const char16_t ch = c[i].unicode();
            int v;
            if (ch >= u'0' && ch <= u'9')
                v = ch - u'0';
            else if (ch >= u'a' && ch <= u'f')
                v = ch - u'a' + 10;
            else if (ch >= u'A' && ch <= u'F')
                v = ch - u'A' + 10;
            else
                return std::nullopt;
            pair = pair * 16 + v;
        }
        bytes[n++] = quint8(pair);
    }
    // The bytes are in RFC 4122 big-endian order, the same order uuidText writes.
    return QUuid::fromRfc4122(QByteArrayView(reinterpret_cast<const char*>(bytes), 16));
}

// Words for error messages. Undefined, the value of a missing object key, reads as "missing".
const char* typeName(QJsonValue::Type t)
{
    switch (t) {
    case QJsonValue::Null:
        return "null";
    case QJsonValue::Bool:
        return "a flag";
    case QJsonValue::Double:
        return "a number";
    case QJsonValue::String:
        return "a text";
    case QJsonValue::Array:
        return "an array";
    case QJsonValue::Object:
        return "an object";
    case QJsonValue::Undefined:
        break;
    }
    return "missing";
}

} // namespace Json::detail

// ---- moments ----

QString Json::iso8601(Moment m)
{
    // A non-finite or out-of-range moment gives a null QString, which storedIso8601 tests with
    // isNull.
    if (!std::isfinite(m.secs)) return QString();
    // Fractions are floored, so -0.5 s is written as 1969-12-31T23:59:59Z.
    const double whole = std::floor(m.secs);
    if (whole < kFirstWritable || whole > kLastWritable) return QString();
    const qint64 secs = qint64(whole);
    // Division truncates toward zero, so a negative remainder is moved into the previous day: -1 s
    // gives days -1 and rest 86399.
    qint64 days = secs / 86400;
    qint64 rest = secs % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    const Civil date = civilFromDays(days);
    const int hour = int(rest / 3600);
    const int minute = int(rest / 60 % 60);
    const int second = int(rest % 60);

    char16_t buf[20];
    // Writes value as exactly width zero-padded digits. Years here are within 0 to 9999, so four
    // digits suffice.
    auto put = [&buf](int at, qint64 value, int width) {
        for (int i = width - 1; i >= 0; --i) {
            buf[at + i] = char16_t(u'0' + value % 10);
            value /= 10;
        }
    };
    put(0, date.year, 4);
    buf[4] = u'-';
    put(5, date.month, 2);
    buf[7] = u'-';
    put(8, date.day, 2);
    buf[10] = u'T';
    put(11, hour, 2);
    buf[13] = u':';
    put(14, minute, 2);
    buf[16] = u':';
    put(17, second, 2);
    buf[19] = u'Z';
    return QString(reinterpret_cast<const QChar*>(buf), 20);
}

QString Json::storedIso8601(Moment m)
{
    const QString utc = iso8601(m);
    // A UTC text, or a non-finite moment that has no text at all, is returned directly; only
    // finite moments beyond the range try an offset.
    if (!utc.isNull() || !std::isfinite(m.secs)) return utc;
    // An offset of at most 23:59 either way, as the reader takes.
    constexpr double kWidest = 1439 * 60.0;
    const double whole = std::floor(m.secs);
    if (whole < kFirstWritable - kWidest || whole > kLastWritable + kWidest) return QString();
    // Minutes east of UTC: negative beyond the last year, positive before the first.
    const qint64 minutes = whole > kLastWritable
                               ? -qint64(std::ceil((whole - kLastWritable) / 60.0))
                               : qint64(std::ceil((kFirstWritable - whole) / 60.0));
    QString text = iso8601(Moment(whole + double(minutes) * 60.0));
    text.chop(1); // the "Z"
    const qint64 size = minutes < 0 ? -minutes : minutes;
    text +=
        QString::asprintf("%c%02d:%02d", minutes < 0 ? '-' : '+', int(size / 60), int(size % 60));
    return text;
}

std::optional<Moment> Json::parseIso8601(const QString& text)
{
    const qsizetype n = text.size();
    // Only the 20-character "Z" form and the 25-character "+hh:mm" form are accepted, so fractions
    // and omitted seconds are refused.
    if (n != 20 && n != 25) return std::nullopt;
    const QChar* s = text.constData();
    auto digits = [s](int at, int width, int& out) {
        int v = 0;
        for (int i = 0; i < width; ++i) {
            const char16_t c = s[at + i].unicode();
            if (c < u'0' || c > u'9') return false;
            v = v * 10 + int(c - u'0');
        }
        out = v;
        return true;
    };
    int year, month, day, hour, minute, second;
    if (!digits(0, 4, year) || s[4] != u'-' || !digits(5, 2, month) || s[7] != u'-' ||
        !digits(8, 2, day) || s[10] != u'T' || !digits(11, 2, hour) || s[13] != u':' ||
        !digits(14, 2, minute) || s[16] != u':' || !digits(17, 2, second))
        return std::nullopt;
    // The day is checked against the month's length in that year, so 2023-02-29 fails. Second 60
    // also fails.
    if (month < 1 || month > 12 || day < 1 || day > int(daysInMonth(year, unsigned(month))) ||
        hour > 23 || minute > 59 || second > 59)
        return std::nullopt;

    int offset = 0; // seconds east of UTC
    if (n == 20) {
        if (s[19] != u'Z') return std::nullopt;
    } else {
        const char16_t sign = s[19].unicode();
        int oh, om;
        if ((sign != u'+' && sign != u'-') || !digits(20, 2, oh) || s[22] != u':' ||
            !digits(23, 2, om) || oh > 23 || om > 59)
            return std::nullopt;
        // The offset is in seconds east and is subtracted below, so "…T10:00:00+02:00" reads as
        // 08:00 UTC.
        offset = (oh * 3600 + om * 60) * (sign == u'-' ? -1 : 1);
    }
    const qint64 days = daysFromCivil(year, unsigned(month), unsigned(day));
    const qint64 secs = days * 86400 + hour * 3600 + minute * 60 + second - offset;
    return Moment(double(secs));
}

QJsonValue Json::encodeMoment(Moment m, DateForm form)
{
    // Both forms refuse NaN and infinities with EncodeError.
    if (!std::isfinite(m.secs)) throw EncodeError("moment is not a finite number");
    if (form == DateForm::ReferenceSeconds) return QJsonValue(m.sinceReference());
    const QString text = storedIso8601(m);
    // A null text means the moment lies beyond even the offset range of at most 23:59 on either
    // side.
    if (text.isNull()) throw EncodeError("moment outside the years 0000 to 9999");
    return QJsonValue(text);
}

Moment Json::decodeMoment(const QJsonValue& v, DateForm form)
{
    if (form == DateForm::ReferenceSeconds) {
        // A value of the wrong type throws DecodeError rather than reading as 0.
        if (!v.isDouble()) throw DecodeError("expected a date as a number");
        const double d = v.toDouble();
        if (!std::isfinite(d)) throw DecodeError("date is not a finite number");
        return Moment::fromReference(d);
    }
    if (!v.isString()) throw DecodeError("expected a date text");
    const std::optional<Moment> m = parseIso8601(v.toString());
    if (!m) throw DecodeError("not an ISO 8601 date");
    return *m;
}

// ---- records ----

QJsonValue Json::encode(const ProjectColor& c)
{
    // A colour is stored as its raw text. The decoder below builds one from any text without
    // checking it here.
    return QJsonValue(c.rawValue);
}

template <> ProjectColor Json::decode<ProjectColor>(const QJsonValue& v, const Coder&)
{
    if (!v.isString())
        throw DecodeError(std::string("colour: expected a text, found ") +
                          detail::typeName(v.type()));
    return ProjectColor(v.toString());
}

// Defines the encode overload and the decode specialisation for one record type, both delegating
// to the generic record coder.
#define TAV_DESCRIBED_RECORD(Type)                                                                 \
    QJsonObject Json::encode(const Type& record, const Coder& c)                                   \
    {                                                                                              \
        return encodeRecord(record, c);                                                            \
    }                                                                                              \
    template <> Type Json::decode<Type>(const QJsonValue& v, const Coder& c)                       \
    {                                                                                              \
        return decodeRecord<Type>(v, c);                                                           \
    }

TAV_DESCRIBED_RECORD(Project)
TAV_DESCRIBED_RECORD(Entry)
TAV_DESCRIBED_RECORD(TodoTask)
TAV_DESCRIBED_RECORD(Note)
TAV_DESCRIBED_RECORD(PinnedTask)
TAV_DESCRIBED_RECORD(Expense)
TAV_DESCRIBED_RECORD(DeletedProject)
TAV_DESCRIBED_RECORD(ArchiveBox)
#undef TAV_DESCRIBED_RECORD

template <typename T> QJsonObject Json::encode(const ArchiveItem<T>& a, const Coder& c)
{
    return encodeRecord(a, c);
}
// Explicit instantiations let other translation units call encode for these archive item types
// while the template body stays in this file.
template QJsonObject Json::encode(const ArchiveItem<Entry>&, const Coder&);
template QJsonObject Json::encode(const ArchiveItem<TodoTask>&, const Coder&);
template QJsonObject Json::encode(const ArchiveItem<Note>&, const Coder&);
template QJsonObject Json::encode(const ArchiveItem<Expense>&, const Coder&);

// The decode specialisations for the same four archive item types, again passed through to
// decodeRecord.
template <> ArchiveItem<Entry> Json::decode<ArchiveItem<Entry>>(const QJsonValue& v, const Coder& c)
{
    return decodeRecord<ArchiveItem<Entry>>(v, c);
}
template <>
ArchiveItem<TodoTask> Json::decode<ArchiveItem<TodoTask>>(const QJsonValue& v, const Coder& c)
{
    return decodeRecord<ArchiveItem<TodoTask>>(v, c);
}
template <> ArchiveItem<Note> Json::decode<ArchiveItem<Note>>(const QJsonValue& v, const Coder& c)
{
    return decodeRecord<ArchiveItem<Note>>(v, c);
}
template <>
ArchiveItem<Expense> Json::decode<ArchiveItem<Expense>>(const QJsonValue& v, const Coder& c)
{
    return decodeRecord<ArchiveItem<Expense>>(v, c);
}
