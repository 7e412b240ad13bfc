#include "store/DocumentText.h"
#include "store/JsonCursor.h"

#include "model/Json.h"
#include "model/RecordFields.h"
#include "platform/Threads.h"
#include "platform/Uuid.h"
#include "store/Snapshot.h"
#include "store/SnapshotFields.h"

#include <QLocale>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <string_view>
#include <sys/mman.h>
#include <thread>
#include <type_traits>
#include <unistd.h>
#include <vector>

namespace {

// ---- moments and ids as text ----

// The moments the text form holds: 0000-01-01T00:00:00Z to 9999-12-31T23:59:59Z.
constexpr qint64 kFirstWritable =
    std::chrono::sys_days{std::chrono::year{0} / 1 / 1}.time_since_epoch().count() * 86400LL;
constexpr qint64 kLastWritable =
    std::chrono::sys_days{std::chrono::year{9999} / 12 / 31}.time_since_epoch().count() * 86400LL +
    86399;

// "YYYY-MM-DDTHH:MM:SSZ" of a whole second in the writable range, into 20 bytes.
void formatMoment(qint64 secs, char* out)
{
    qint64 days = secs / 86400;
    qint64 rest = secs % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{days}}};
    auto put = [out](int at, unsigned value, int width) {
        for (int i = width - 1; i >= 0; --i) {
            out[at + i] = char('0' + value % 10);
            value /= 10;
        }
    };
    put(0, unsigned(int(date.year())), 4);
    out[4] = '-';
    put(5, unsigned(date.month()), 2);
    out[7] = '-';
    put(8, unsigned(date.day()), 2);
    out[10] = 'T';
    put(11, unsigned(rest / 3600), 2);
    out[13] = ':';
    put(14, unsigned(rest / 60 % 60), 2);
    out[16] = ':';
    put(17, unsigned(rest % 60), 2);
    out[19] = 'Z';
}

// Reads "YYYY-MM-DDTHH:MM:SS" and "Z" or "+hh:mm" / "-hh:mm".
std::optional<Moment> parseMoment(const char* s, qsizetype n)
{
    if (n != 20 && n != 25) return std::nullopt;
    auto digits = [s](int at, int width, int& out) {
        int v = 0;
        for (int i = 0; i < width; ++i) {
            const char c = s[at + i];
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
        }
        out = v;
        return true;
    };
    int year, month, day, hour, minute, second;
    if (!digits(0, 4, year) || s[4] != '-' || !digits(5, 2, month) || s[7] != '-' ||
        !digits(8, 2, day) || s[10] != 'T' || !digits(11, 2, hour) || s[13] != ':' ||
        !digits(14, 2, minute) || s[16] != ':' || !digits(17, 2, second))
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{year},
                                           std::chrono::month{unsigned(month)},
                                           std::chrono::day{unsigned(day)}};
    if (!date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    int offset = 0;
    if (n == 20) {
        if (s[19] != 'Z') return std::nullopt;
    } else {
        int oh, om;
        if ((s[19] != '+' && s[19] != '-') || !digits(20, 2, oh) || s[22] != ':' ||
            !digits(23, 2, om) || oh > 23 || om > 59)
            return std::nullopt;
        offset = (oh * 3600 + om * 60) * (s[19] == '-' ? -1 : 1);
    }
    const qint64 days = std::chrono::sys_days{date}.time_since_epoch().count();
    return Moment(double(days * 86400 + hour * 3600 + minute * 60 + second - offset));
}

// The value of a hexadecimal digit in either case; -1 for any other byte.
constexpr std::array<signed char, 256> kHexValue = [] {
    std::array<signed char, 256> t{};
    t.fill(-1);
    for (int i = 0; i < 10; ++i)
        t['0' + i] = static_cast<signed char>(i);
    for (int i = 0; i < 6; ++i) {
        t['a' + i] = static_cast<signed char>(10 + i);
        t['A' + i] = static_cast<signed char>(10 + i);
    }
    return t;
}();

int hexValue(char c)
{
    return kHexValue[static_cast<unsigned char>(c)];
}

// The 8-4-4-4-12 form, hexadecimal digits in either case, into a UUID.
std::optional<QUuid> parseUuid(const char* s, qsizetype n)
{
    if (n != 36) return std::nullopt;
    uchar b[16];
    int at = 0;
    for (int i = 0; i < 16; ++i) {
        if (at == 8 || at == 13 || at == 18 || at == 23) {
            if (s[at++] != '-') return std::nullopt;
        }
        const int hi = hexValue(s[at]);
        const int lo = hexValue(s[at + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        b[i] = uchar(hi << 4 | lo);
        at += 2;
    }
    return QUuid(uint(b[0]) << 24 | uint(b[1]) << 16 | uint(b[2]) << 8 | b[3],
                 ushort(b[4] << 8 | b[5]), ushort(b[6] << 8 | b[7]), b[8], b[9], b[10], b[11],
                 b[12], b[13], b[14], b[15]);
}

// Upper-case 8-4-4-4-12 text of a UUID, into 36 bytes.
void formatUuid(const QUuid& id, char* out)
{
    static const char hex[] = "0123456789ABCDEF";
    const uchar b[16] = {
        uchar(id.data1 >> 24), uchar(id.data1 >> 16), uchar(id.data1 >> 8), uchar(id.data1),
        uchar(id.data2 >> 8),  uchar(id.data2),       uchar(id.data3 >> 8), uchar(id.data3),
        id.data4[0],           id.data4[1],           id.data4[2],          id.data4[3],
        id.data4[4],           id.data4[5],           id.data4[6],          id.data4[7]};
    int at = 0;
    for (int i = 0; i < 16; ++i) {
        if (at == 8 || at == 13 || at == 18 || at == 23) out[at++] = '-';
        out[at++] = hex[b[i] >> 4];
        out[at++] = hex[b[i] & 0xf];
    }
}

// ---- writing ----

// Indented JSON in the layout of QJsonDocument::toJson(): four spaces a level, "key": value,
// a line break after every opening bracket, also of an empty object or array. Members are
// written in the order given, which the callers keep sorted.
// With a sink, the text is handed over in pieces whenever the buffer is full, and the buffer
// is used again; without one, the buffer grows to hold the whole text.
class TextWriter {
public:
    explicit TextWriter(qsizetype reserve, const DocumentText::Sink* sink = nullptr)
        : m_sink(sink)
    {
        grow(reserve);
    }

    QByteArray take()
    {
        room(1);
        *m_p++ = '\n';
        m_out.resize(m_p - m_out.data());
        return std::move(m_out);
    }
    // Ends the text and hands over the rest of it (with a sink).
    void finish()
    {
        room(1);
        *m_p++ = '\n';
        flush();
    }

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }

    // Starts a member of the current object (the keys are plain ASCII) or an array element.
    void key(std::string_view name)
    {
        next();
        const size_t n = name.size();
        room(qsizetype(n) + 4);
        *m_p++ = '"';
        std::memcpy(m_p, name.data(), n);
        m_p += n;
        std::memcpy(m_p, "\": ", 3);
        m_p += 3;
    }
    void element() { next(); }

    void text(const QString& s)
    {
        // At most six bytes for a UTF-16 unit (a \u escape), and the quotes.
        room(s.size() * 6 + 2);
        *m_p++ = '"';
        escape(s);
        *m_p++ = '"';
    }
    void uuid(const QUuid& id)
    {
        room(38);
        *m_p++ = '"';
        formatUuid(id, m_p);
        m_p += 36;
        *m_p++ = '"';
    }
    void moment(Moment m)
    {
        const double whole = std::floor(m.secs);
        if (!(whole >= double(kFirstWritable) && whole <= double(kLastWritable))) {
            // Just beyond the years: local time with an offset, as the general coding writes.
            const QString text = Json::storedIso8601(m);
            if (text.isNull())
                throw Json::EncodeError(std::isfinite(m.secs)
                                            ? "moment outside the years 0000 to 9999"
                                            : "moment is not a finite number");
            room(text.size() + 2);
            *m_p++ = '"';
            for (const QChar c : text)
                *m_p++ = char(c.unicode());
            *m_p++ = '"';
            return;
        }
        room(22);
        *m_p++ = '"';
        formatMoment(qint64(whole), m_p);
        m_p += 20;
        *m_p++ = '"';
    }
    void integer(qint64 n)
    {
        room(24);
        m_p = std::to_chars(m_p, m_end, n).ptr;
    }
    // As the JSON values write numbers: whole numbers up to 2^53 as integers, others in the
    // shortest form that reads back as the same number.
    void number(double d)
    {
        if (!std::isfinite(d)) throw Json::EncodeError("not a finite number");
        constexpr double exact = 9007199254740992.0; // 2^53
        if (std::trunc(d) == d && std::fabs(d) <= exact) {
            integer(qint64(d));
            return;
        }
        const QByteArray text = QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
        room(text.size());
        std::memcpy(m_p, text.constData(), size_t(text.size()));
        m_p += text.size();
    }
    void flag(bool b)
    {
        room(5);
        const char* word = b ? "true" : "false";
        const size_t n = b ? 4 : 5;
        std::memcpy(m_p, word, n);
        m_p += n;
    }

private:
    void room(qsizetype n)
    {
        if (m_end - m_p < n) grow(n);
    }
    void grow(qsizetype n)
    {
        if (m_sink && m_p) {
            flush();
            if (m_end - m_p >= n) return;
        }
        // A sink's buffer only grows for a single value larger than it.
        const qsizetype used = m_p ? m_p - m_out.data() : 0;
        m_out.resize(std::max(m_sink ? m_out.size() : m_out.size() * 2, used + n + 4096));
        m_p = m_out.data() + used;
        m_end = m_out.data() + m_out.size();
    }
    void flush()
    {
        if (m_p != m_out.data()) (*m_sink)(m_out.constData(), m_p - m_out.data());
        m_p = m_out.data();
    }

    void open(char bracket)
    {
        room(2);
        *m_p++ = bracket;
        *m_p++ = '\n';
        m_first.push_back(true);
    }
    void close(char bracket)
    {
        const bool empty = m_first.back();
        m_first.pop_back();
        room(qsizetype(m_first.size()) * 4 + 2);
        if (!empty) *m_p++ = '\n';
        indent();
        *m_p++ = bracket;
    }
    void next()
    {
        room(qsizetype(m_first.size()) * 4 + 2);
        if (!m_first.back()) {
            *m_p++ = ',';
            *m_p++ = '\n';
        }
        m_first.back() = false;
        indent();
    }
    void indent()
    {
        const size_t n = m_first.size() * 4;
        std::memset(m_p, ' ', n);
        m_p += n;
    }

    // UTF-8 with the escapes of the JSON values: the two-letter ones, \u00xx for the other
    // control characters, \uxxxx for half a surrogate pair. The room is made by the caller.
    void escape(const QString& s)
    {
        static const char hex[] = "0123456789abcdef";
        const char16_t* p = reinterpret_cast<const char16_t*>(s.utf16());
        const char16_t* const end = p + s.size();
        char* o = m_p;
        while (p != end) {
            const char16_t u = *p++;
            if (u < 0x80) {
                if (u >= 0x20 && u != u'"' && u != u'\\') {
                    *o++ = char(u);
                    continue;
                }
                *o++ = '\\';
                switch (u) {
                case u'"':
                    *o++ = '"';
                    break;
                case u'\\':
                    *o++ = '\\';
                    break;
                case 0x08:
                    *o++ = 'b';
                    break;
                case 0x0c:
                    *o++ = 'f';
                    break;
                case 0x0a:
                    *o++ = 'n';
                    break;
                case 0x0d:
                    *o++ = 'r';
                    break;
                case 0x09:
                    *o++ = 't';
                    break;
                default:
                    *o++ = 'u';
                    *o++ = '0';
                    *o++ = '0';
                    *o++ = hex[u >> 4];
                    *o++ = hex[u & 0xf];
                }
                continue;
            }
            if (u < 0x800) {
                *o++ = char(0xc0 | (u >> 6));
                *o++ = char(0x80 | (u & 0x3f));
                continue;
            }
            if (QChar::isHighSurrogate(u) && p != end && QChar::isLowSurrogate(*p)) {
                const char32_t c = QChar::surrogateToUcs4(u, *p++);
                *o++ = char(0xf0 | (c >> 18));
                *o++ = char(0x80 | ((c >> 12) & 0x3f));
                *o++ = char(0x80 | ((c >> 6) & 0x3f));
                *o++ = char(0x80 | (c & 0x3f));
                continue;
            }
            if (QChar::isSurrogate(u)) {
                *o++ = '\\';
                *o++ = 'u';
                for (int shift = 12; shift >= 0; shift -= 4)
                    *o++ = hex[(u >> shift) & 0xf];
                continue;
            }
            *o++ = char(0xe0 | (u >> 12));
            *o++ = char(0x80 | ((u >> 6) & 0x3f));
            *o++ = char(0x80 | (u & 0x3f));
        }
        m_p = o;
    }

    const DocumentText::Sink* m_sink;
    QByteArray m_out;
    char* m_p = nullptr;
    char* m_end = nullptr;
    std::vector<bool> m_first;
};

template <RecordFields::Record R> void put(TextWriter& w, const R& record);

// A set of ids in sorted text order, so that equal sets give equal text.
void putIds(TextWriter& w, const QSet<QUuid>& ids)
{
    QStringList texts;
    texts.reserve(ids.size());
    for (const QUuid& id : ids)
        texts.append(tav::Uuid::text(id));
    texts.sort();
    w.beginArray();
    for (const QString& t : texts) {
        w.element();
        w.text(t);
    }
    w.endArray();
}

template <typename T> void putArray(TextWriter& w, const QList<T>& list)
{
    w.beginArray();
    for (const T& item : list) {
        w.element();
        put(w, item);
    }
    w.endArray();
}

// The value of a field, by the member's type (see RecordFields.h).
template <typename V> void putValue(TextWriter& w, const V& v)
{
    if constexpr (std::is_same_v<V, QString>)
        w.text(v);
    else if constexpr (std::is_same_v<V, QUuid>)
        w.uuid(v);
    else if constexpr (std::is_same_v<V, Moment>)
        w.moment(v);
    else if constexpr (std::is_same_v<V, double>)
        w.number(v);
    else if constexpr (std::is_same_v<V, int> || std::is_same_v<V, qint64>)
        w.integer(v);
    else if constexpr (std::is_same_v<V, bool>)
        w.flag(v);
    else if constexpr (std::is_same_v<V, ProjectColor>)
        w.text(v.rawValue);
    else if constexpr (std::is_same_v<V, QSet<QUuid>>)
        putIds(w, v);
    else if constexpr (RecordFields::isList<V>)
        putArray(w, v);
    else
        put(w, v);
}

// A described record: its fields in the order of their keys, an unset optional left out, a fixed
// field as the blank record has it.
template <RecordFields::Record R> void put(TextWriter& w, const R& record)
{
    static_assert(RecordFields::plainDistinctKeys<R>());
    w.beginObject();
    RecordFields::forEachFieldByKey<R>([&](const auto& f) {
        const auto& value = record.*(f.member);
        if constexpr (RecordFields::isOptional<std::decay_t<decltype(value)>>) {
            if (!value) return;
            w.key(f.name);
            putValue(w, *value);
        } else {
            w.key(f.name);
            if (f.presence == RecordFields::Presence::Fixed)
                putValue(w, RecordFields::Described<R>::blank().*(f.member));
            else
                putValue(w, value);
        }
    });
    w.endObject();
}

// ---- reading ----

struct GiveUp {};

// The quote that closes the string whose text starts at `p`, or `end`.
const char* closingQuote(const char* p, const char* end)
{
    for (;;) {
        const auto* q = static_cast<const char*>(std::memchr(p, '"', size_t(end - p)));
        if (!q) return end;
        const char* run = q;
        while (run != p && run[-1] == '\\')
            --run;
        if ((q - run) % 2 == 0) return q;
        p = q + 1;
    }
}

[[noreturn]] void giveUp()
{
    throw GiveUp{};
}

class PartsInFlight;
struct Deferral;

class TextReader : public JsonCursor {
public:
    // With `parts`, long lists are read in parts on threads of their own while the reading goes
    // on (see PartsInFlight).
    TextReader(const QByteArray& text, Moment now, PartsInFlight* parts = nullptr)
        : JsonCursor(text.constData(), text.constData() + text.size())
        , m_now(now)
        , m_parts(parts)
    {
    }

    PartsInFlight* parts() const { return m_parts; }
    // Where the document's list of entries may leave its rest for later (see Deferral).
    Deferral* deferral() const { return m_deferral; }
    void deferInto(Deferral* deferral) { m_deferral = deferral; }

    Moment now() const { return m_now; }

    void finish()
    {
        space();
        if (m_p != m_end) giveUp();
    }

    // Calls member(key) for each member; member reads the value.
    template <typename F> void object(F&& member)
    {
        expect('{');
        space();
        if (peek() == '}') {
            ++m_p;
            return;
        }
        for (;;) {
            space();
            const std::string_view key = rawKey();
            space();
            expect(':');
            space();
            member(key);
            space();
            const char c = take();
            if (c == '}') return;
            if (c != ',') giveUp();
        }
    }

    // How many elements the array that starts here holds, read ahead without decoding them (a
    // list reserves its room from it); with `starts`, where each element begins (after the
    // bracket or the comma before it). A text that is not well formed counts as it may: its
    // decoding gives up all the same.
    qsizetype count(std::vector<const char*>* starts = nullptr, const char** end = nullptr) const
    {
        const char* p = m_p;
        while (p != m_end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t'))
            ++p;
        if (p == m_end || *p != '[') return 0;
        if (starts) starts->assign(1, p + 1);
        qsizetype commas = 0;
        int depth = 0;
        bool any = false;
        for (; p != m_end; ++p) {
            switch (*p) {
            case '"':
                // A string: to its closing quote, the first after an even run of backslashes.
                p = closingQuote(p + 1);
                if (p == m_end) return 0;
                any = true;
                break;
            case '[':
            case '{':
                if (depth++ > 0) any = true;
                break;
            case ']':
            case '}':
                if (--depth == 0) {
                    if (end) *end = p + 1;
                    return any ? commas + 1 : 0;
                }
                break;
            case ',':
                if (depth == 1) {
                    ++commas;
                    if (starts) starts->push_back(p + 1);
                }
                break;
            case ' ':
            case '\n':
            case '\r':
            case '\t':
                break;
            default:
                any = true;
                break;
            }
        }
        return 0;
    }

    // The quote that closes the string whose text starts at `p`, or the end of the text.
    const char* closingQuote(const char* p) const { return ::closingQuote(p, m_end); }

    template <typename F> void array(F&& element)
    {
        expect('[');
        space();
        if (peek() == ']') {
            ++m_p;
            return;
        }
        for (;;) {
            space();
            element();
            space();
            const char c = take();
            if (c == ']') return;
            if (c != ',') giveUp();
        }
    }

    // A reader of the same text from `place` on, which reads every list it meets itself.
    TextReader at(const char* place) const
    {
        TextReader r(*this);
        r.m_p = place;
        r.m_parts = nullptr;
        r.m_deferral = nullptr;
        return r;
    }
    void moveTo(const char* place) { m_p = place; }
    void skipSpace() { space(); }
    // After an element of an array: past the comma before the next one, or past the end of the
    // array after the last.
    void next(bool last)
    {
        space();
        if (take() != (last ? ']' : ',')) giveUp();
    }

    QString text()
    {
        expect('"');
        const char* start = m_p;
        bool ascii = true;
        for (;;) {
            if (m_p == m_end) giveUp();
            const unsigned char c = static_cast<unsigned char>(*m_p);
            if (c == '"') break;
            if (c == '\\') return escapedText(start, ascii);
            if (c < 0x20) giveUp();
            if (c >= 0x80) ascii = false;
            ++m_p;
        }
        const qsizetype n = m_p - start;
        ++m_p;
        if (ascii) return QString::fromLatin1(start, n);
        checkUtf8(start, n);
        return QString::fromUtf8(start, n);
    }

    QUuid uuid()
    {
        const std::string_view t = plainText();
        const std::optional<QUuid> id = parseUuid(t.data(), qsizetype(t.size()));
        if (!id) giveUp();
        return *id;
    }

    Moment moment()
    {
        const std::string_view t = plainText();
        const std::optional<Moment> m = parseMoment(t.data(), qsizetype(t.size()));
        if (!m) giveUp();
        return *m;
    }

    double number()
    {
        const char* start = m_p;
        bool integral = true;
        if (!JsonCursor::number(&integral)) giveUp();
        // A whole number that fits 64 bits is read as an integer, as the JSON values do.
        if (integral) {
            qint64 n = 0;
            const auto r = std::from_chars(start, m_p, n);
            if (r.ec == std::errc() && r.ptr == m_p) return double(n);
        }
        double d = 0;
        const auto r = std::from_chars(start, m_p, d);
        if (r.ec != std::errc() || r.ptr != m_p || !std::isfinite(d)) giveUp();
        return d;
    }

    // A whole number that fits an int (2.0 counts; 2.5 does not).
    int integer()
    {
        const double d = number();
        if (std::trunc(d) != d || d < double(std::numeric_limits<int>::min()) ||
            d > double(std::numeric_limits<int>::max()))
            giveUp();
        return int(d);
    }

    // A whole number of 64 bits, read through a double as the JSON values do.
    qint64 longInteger()
    {
        const double d = number();
        if (std::trunc(d) != d || std::fabs(d) >= 9.2e18) giveUp();
        return qint64(d);
    }

    bool flag()
    {
        if (literal("true")) return true;
        if (literal("false")) return false;
        giveUp();
    }

private:
    char take()
    {
        if (m_p == m_end) giveUp();
        return *m_p++;
    }
    void expect(char c)
    {
        if (take() != c) giveUp();
    }
    // The bytes of a text without escapes (a UUID, a moment); other texts are not ours.
    std::string_view plainText()
    {
        expect('"');
        const char* start = m_p;
        while (m_p != m_end && *m_p != '"') {
            if (*m_p == '\\') giveUp();
            ++m_p;
        }
        if (m_p == m_end) giveUp();
        return std::string_view(start, size_t(m_p++ - start));
    }
    // A key as its bytes; keys with escapes or other than ASCII letters are not ours.
    std::string_view rawKey()
    {
        expect('"');
        const char* start = m_p;
        while (m_p != m_end && *m_p != '"') {
            const char c = *m_p;
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) giveUp();
            ++m_p;
        }
        if (m_p == m_end) giveUp();
        return std::string_view(start, size_t(m_p++ - start));
    }

    QString escapedText(const char* start, bool ascii)
    {
        QByteArray bytes(start, m_p - start);
        for (;;) {
            if (m_p == m_end) giveUp();
            const unsigned char c = static_cast<unsigned char>(*m_p++);
            if (c == '"') break;
            if (c < 0x20) giveUp();
            if (c >= 0x80) ascii = false;
            if (c != '\\') {
                bytes.append(char(c));
                continue;
            }
            switch (take()) {
            case '"':
                bytes.append('"');
                break;
            case '\\':
                bytes.append('\\');
                break;
            case '/':
                bytes.append('/');
                break;
            case 'b':
                bytes.append('\b');
                break;
            case 'f':
                bytes.append('\f');
                break;
            case 'n':
                bytes.append('\n');
                break;
            case 'r':
                bytes.append('\r');
                break;
            case 't':
                bytes.append('\t');
                break;
            default:
                giveUp(); // \u escapes are left to the general reader
            }
        }
        if (ascii) return QString::fromLatin1(bytes);
        checkUtf8(bytes.constData(), bytes.size());
        return QString::fromUtf8(bytes);
    }

    // Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF, and no
    // non-characters (left to the general reader).
    static void checkUtf8(const char* s, qsizetype n)
    {
        const auto* p = reinterpret_cast<const unsigned char*>(s);
        const auto* const end = p + n;
        while (p != end) {
            const unsigned char c = *p++;
            if (c < 0x80) continue;
            int more;
            char32_t u;
            if (c >= 0xc2 && c <= 0xdf) {
                more = 1;
                u = c & 0x1f;
            } else if (c >= 0xe0 && c <= 0xef) {
                more = 2;
                u = c & 0x0f;
            } else if (c >= 0xf0 && c <= 0xf4) {
                more = 3;
                u = c & 0x07;
            } else {
                giveUp();
            }
            if (end - p < more) giveUp();
            for (int i = 0; i < more; ++i) {
                if ((p[i] & 0xc0) != 0x80) giveUp();
                u = (u << 6) | (p[i] & 0x3f);
            }
            p += more;
            if ((more == 2 && u < 0x800) || (more == 3 && (u < 0x10000 || u > 0x10ffff)) ||
                (u >= 0xd800 && u <= 0xdfff) || (u >= 0xfdd0 && u <= 0xfdef) ||
                (u & 0xfffe) == 0xfffe)
                giveUp();
        }
    }

    Moment m_now;
    PartsInFlight* m_parts;
    Deferral* m_deferral = nullptr;
};

template <RecordFields::Record R> R get(TextReader& r);
template <RecordFields::Record R> void getInto(TextReader& r, R& out);

QSet<QUuid> getIds(TextReader& r)
{
    QSet<QUuid> ids;
    r.array([&] { ids.insert(r.uuid()); });
    return ids;
}

// Entries are the list that grows: each start puts one at its front, so the list keeps free
// room there from the start (Store::makeRoomForStarts), an eighth of its length.
template <typename T> qsizetype roomAtFront(qsizetype count)
{
    if constexpr (std::is_same_v<T, Entry>)
        return 16 + count / 8;
    else
        return 0;
}

// How many parts a list of `count` elements is read in side by side: one for a short list.
int partsFor(qsizetype count)
{
    constexpr qsizetype leastPart = 4096;
    constexpr qsizetype mostParts = 4;
    const qsizetype cores = std::max(1u, std::thread::hardware_concurrency());
    return int(std::clamp<qsizetype>(count / leastPart, 1, std::min(cores, mostParts)));
}

// Long lists read in parts, each on a thread of its own, while the rest of the text is read.
// Each list is kept here, a share of it, until its parts are done: a reading that gives up
// destroys the records it made, and this is destroyed only after them (see
// DocumentText::read). No part reads a list in parts itself.
class PartsInFlight {
public:
    PartsInFlight() = default;
    PartsInFlight(const PartsInFlight&) = delete;
    PartsInFlight& operator=(const PartsInFlight&) = delete;
    ~PartsInFlight() { join(); }

    // Reads the `starts.size()` elements of the array at `r`, which ends at `end`, into the
    // records of `list` made ready for them, in partsFor() parts; `starts` is where each
    // element begins.
    template <typename T>
    void start(const TextReader& r, QList<T>& list, const std::vector<const char*>& starts,
               const char* end)
    {
        T* const into = list.data();
        auto read = std::make_unique<Read>();
        read->list = std::make_shared<QList<T>>(list);
        const qsizetype count = qsizetype(starts.size());
        const int parts = partsFor(count);
        const auto first = [&](int k) { return count * k / parts; };
        read->ends.assign(size_t(parts), nullptr);
        read->failures.resize(size_t(parts));
        for (int k = 0; k < parts; ++k)
            read->meet.push_back(k + 1 < parts ? starts[size_t(first(k + 1))] : end);
        for (int k = 0; k < parts; ++k) {
            auto readPart = [read = read.get(), into, k, from = first(k), to = first(k + 1), count,
                             part = r.at(starts[size_t(first(k))])]() mutable {
                try {
                    for (qsizetype i = from; i < to; ++i) {
                        part.skipSpace();
                        getInto(part, into[i]);
                        part.next(i + 1 == count);
                    }
                    read->ends[size_t(k)] = part.place();
                } catch (...) {
                    read->failures[size_t(k)] = std::current_exception();
                }
            };
            m_parts.push_back(tav::Threads::start(std::move(readPart)));
        }
        m_reads.push_back(std::move(read));
    }

    // Waits for every part; gives up when a part did or the parts did not meet.
    void finish()
    {
        join();
        for (const std::unique_ptr<Read>& read : m_reads) {
            for (const std::exception_ptr& failure : read->failures)
                if (failure) std::rethrow_exception(failure);
            if (read->ends != read->meet) giveUp();
        }
        m_reads.clear();
    }

private:
    struct Read {
        // A share of the list being filled.
        std::shared_ptr<void> list;
        // Where each part must end: where the next one begins, after the array for the last.
        std::vector<const char*> meet;
        std::vector<const char*> ends;
        std::vector<std::exception_ptr> failures;
    };

    void join()
    {
        for (const tav::Threads::Job& part : m_parts)
            part.wait();
        m_parts.clear();
    }

    std::vector<tav::Threads::Job> m_parts;
    std::vector<std::unique_ptr<Read>> m_reads;
};

// Gives the room of a long list, made but not yet touched, all its pages at once: page by page,
// as it is filled, each page costs the program a trip into the system, which on a virtual
// machine is what filling megabytes costs most. A hint the system may not take.
void givePages(void* room, size_t size)
{
    if (size < (size_t(1) << 20)) return;
    const auto page = uintptr_t(::sysconf(_SC_PAGESIZE));
    const uintptr_t from = (reinterpret_cast<uintptr_t>(room) + page - 1) / page * page;
    const uintptr_t to = (reinterpret_cast<uintptr_t>(room) + size) / page * page;
    if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
}

// Where the entries a reading leaves for later go, and what they are read from.
struct Deferral {
    const QByteArray& text;
    std::shared_ptr<const void> owner;
    std::unique_ptr<DocumentText::LaterEntries> later;
};

// What is known of an entry before it is read: when it starts and whether it has ended.
struct Glance {
    Moment start;
    bool open;
};

bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// The start and the end of the entry written from `p` (up to `end`), as the reading of the
// entry would find them; `p` is left after it. Nothing for an entry that is not plainly
// written: a nested value, a null, a key of other than letters, a repeated start or end, a
// moment not ours.
std::optional<Glance> glance(const char*& p, const char* end)
{
    const auto space = [&] {
        while (p != end && isSpace(*p))
            ++p;
    };
    space();
    if (p == end || *p++ != '{') return std::nullopt;
    std::optional<Moment> start;
    bool ended = false;
    for (;;) {
        space();
        if (p == end || *p++ != '"') return std::nullopt;
        const char* key = p;
        while (p != end && *p != '"') {
            if (!((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z'))) return std::nullopt;
            ++p;
        }
        if (p == end) return std::nullopt;
        const std::string_view name(key, size_t(p++ - key));
        space();
        if (p == end || *p++ != ':') return std::nullopt;
        space();
        if (p == end) return std::nullopt;
        if (name == "start" || name == "end") {
            if (*p++ != '"') return std::nullopt;
            const char* text = p;
            while (p != end && *p != '"' && *p != '\\')
                ++p;
            if (p == end || *p != '"') return std::nullopt;
            const std::optional<Moment> m = parseMoment(text, qsizetype(p++ - text));
            if (!m) return std::nullopt;
            if (name == "end") {
                if (ended) return std::nullopt;
                ended = true;
            } else {
                if (start) return std::nullopt;
                start = m;
            }
        } else if (*p == '"') {
            p = closingQuote(p + 1, end);
            if (p == end) return std::nullopt;
            ++p;
        } else {
            // A number or a word.
            while (p != end && *p != ',' && *p != '}' && !isSpace(*p)) {
                if (*p == '{' || *p == '[' || *p == '"') return std::nullopt;
                ++p;
            }
        }
        space();
        if (p == end) return std::nullopt;
        const char c = *p++;
        if (c == '}') break;
        if (c != ',') return std::nullopt;
    }
    if (!start) return std::nullopt;
    return Glance{*start, !ended};
}

// The entries of the document's list after its front, read when asked: in parts on threads of
// their own as at the start, or, when that reading gives up, through the general coding of the
// whole text.
class RestOfEntries final : public DocumentText::LaterEntries {
public:
    RestOfEntries(const QByteArray& text, std::shared_ptr<const void> owner, Moment now,
                  std::vector<const char*> starts, const char* end, qsizetype front)
        : m_text(text)
        , m_owner(std::move(owner))
        , m_now(now)
        , m_starts(std::move(starts))
        , m_end(end)
        , m_front(front)
    {
    }
    ~RestOfEntries() override { m_reading.wait(); }

    void start(std::function<void()> done) override
    {
        if (m_started) return;
        m_started = true;
        m_reading = tav::Threads::start([this, done = std::move(done)] {
            m_result = readAll();
            if (done) done();
        });
    }

    std::optional<QList<Entry>> take() override
    {
        start({});
        m_reading.wait();
        return std::exchange(m_result, std::nullopt);
    }

private:
    std::optional<QList<Entry>> readAll() const
    {
        const qsizetype count = qsizetype(m_starts.size());
        try {
            // Made first, so that it waits for the parts in flight before any record they fill
            // goes.
            PartsInFlight parts;
            // Room at the front for the entries read at the start, and for the timers started
            // from then on.
            const qsizetype room = m_front + roomAtFront<Entry>(m_front + count);
            QList<Entry> out;
            out.reserve(room + count);
            givePages(out.data(), size_t(out.capacity()) * sizeof(Entry));
            out.resize(room + count, RecordFields::Described<Entry>::blank());
            out.remove(0, room);
            const TextReader r(m_text, m_now);
            parts.start(r, out, m_starts, m_end);
            parts.finish();
            return out;
        } catch (const GiveUp&) {
        }
        // The general coding decides; it reads the same entries in the same order.
        try {
            const Snapshot all = Snapshot::decodeGeneral(m_text, m_now);
            if (all.entries.size() != m_front + count) return std::nullopt;
            return all.entries.mid(m_front);
        } catch (const Json::DecodeError&) {
            return std::nullopt;
        }
    }

    const QByteArray m_text;
    const std::shared_ptr<const void> m_owner;
    const Moment m_now;
    const std::vector<const char*> m_starts;
    const char* const m_end;
    const qsizetype m_front;
    bool m_started = false;
    tav::Threads::Job m_reading;
    std::optional<QList<Entry>> m_result;
};

// The front of the document's list of entries when the list is long and written newest first,
// the rest left to `deferral`: the entries through the first without an end (the running
// timer), which is all the panel shows before the rest is in. Nothing for a short list or one
// that is not plainly written newest first: it is read at once. The list is looked through once,
// entry by entry, for where each begins, when it starts and whether it has ended.
std::optional<QList<Entry>> readFront(TextReader& r, Deferral& deferral)
{
    constexpr qsizetype leastDeferred = 4096;
    const char* const textEnd = deferral.text.constData() + deferral.text.size();
    const char* p = r.place();
    while (p != textEnd && isSpace(*p))
        ++p;
    if (p == textEnd || *p++ != '[') return std::nullopt;
    std::vector<const char*> starts;
    std::optional<qsizetype> firstOpen;
    std::optional<Moment> newer;
    for (;;) {
        starts.push_back(p);
        const std::optional<Glance> g = glance(p, textEnd);
        if (!g || (newer && g->start > *newer)) return std::nullopt;
        newer = g->start;
        if (g->open && !firstOpen) firstOpen = qsizetype(starts.size()) - 1;
        while (p != textEnd && isSpace(*p))
            ++p;
        if (p == textEnd) return std::nullopt;
        const char c = *p++;
        if (c == ']') break;
        if (c != ',') return std::nullopt;
    }
    const char* const end = p;
    const qsizetype count = qsizetype(starts.size());
    if (count < leastDeferred) return std::nullopt;
    const qsizetype front = firstOpen ? *firstOpen + 1 : 0;
    if (front >= count) return std::nullopt;
    QList<Entry> out;
    const qsizetype room = roomAtFront<Entry>(front);
    out.reserve(room + front);
    out.resize(room, RecordFields::Described<Entry>::blank());
    TextReader part = r.at(starts[0]);
    for (qsizetype i = 0; i < front; ++i) {
        part.skipSpace();
        getInto(part, out.emplaceBack(RecordFields::Described<Entry>::blank()));
        part.next(false);
    }
    if (part.place() != starts[size_t(front)]) giveUp();
    out.remove(0, room);
    deferral.later = std::make_unique<RestOfEntries>(
        deferral.text, deferral.owner, r.now(),
        std::vector<const char*>(starts.begin() + front, starts.end()), end, front);
    r.moveTo(end);
    return out;
}

template <typename T> QList<T> getList(TextReader& r)
{
    // Room for every element at once, so that none is moved while the list grows; records are
    // read in place.
    std::vector<const char*> starts;
    const char* end = nullptr;
    const qsizetype count = r.count(&starts, &end);
    const qsizetype front = count > 0 ? roomAtFront<T>(count) : 0;
    QList<T> out;
    out.reserve(front + count);
    givePages(out.data(), size_t(out.capacity()) * sizeof(T));
    if (r.parts() && partsFor(count) > 1 && qsizetype(starts.size()) == count) {
        out.resize(front + count, RecordFields::Described<T>::blank());
        // Taken off the front, the placeholders leave their room there.
        out.remove(0, front);
        r.parts()->start(r, out, starts, end);
        r.moveTo(end);
        return out;
    }
    if (front > 0) out.resize(front, RecordFields::Described<T>::blank());
    r.array([&] { getInto(r, out.emplaceBack(RecordFields::Described<T>::blank())); });
    // Taken off the front, the placeholders leave their room there.
    if (front > 0) out.remove(0, front);
    return out;
}

// The value of a field, by the member's type (see RecordFields.h).
template <typename V> V getValue(TextReader& r)
{
    if constexpr (std::is_same_v<V, QString>)
        return r.text();
    else if constexpr (std::is_same_v<V, QUuid>)
        return r.uuid();
    else if constexpr (std::is_same_v<V, Moment>)
        return r.moment();
    else if constexpr (std::is_same_v<V, double>)
        return r.number();
    else if constexpr (std::is_same_v<V, int>)
        return r.integer();
    else if constexpr (std::is_same_v<V, qint64>)
        return r.longInteger();
    else if constexpr (std::is_same_v<V, bool>)
        return r.flag();
    else if constexpr (std::is_same_v<V, ProjectColor>)
        return ProjectColor(r.text());
    else if constexpr (std::is_same_v<V, QSet<QUuid>>)
        return getIds(r);
    else if constexpr (RecordFields::isList<V>)
        return getList<typename V::value_type>(r);
    else
        return get<V>(r);
}

// The fields of R that must be present, as bits in the order of the description.
template <RecordFields::Record R> constexpr std::uint32_t requiredFields()
{
    std::uint32_t mask = 0;
    std::uint32_t bit = 1;
    RecordFields::forEachField<R>([&](const auto& f) {
        if (f.presence == RecordFields::Presence::Required ||
            f.presence == RecordFields::Presence::Fixed)
            mask |= bit;
        bit <<= 1;
    });
    return mask;
}

// A described record. It starts blank (without a fresh random id; it reads its own); each key
// may come once, and an unknown key or a missing required one is not ours to decide.
template <RecordFields::Record R> R get(TextReader& r)
{
    R out = RecordFields::Described<R>::blank();
    getInto(r, out);
    return out;
}

template <RecordFields::Record R> void getInto(TextReader& r, R& out)
{
    RecordFields::forEachField<R>([&](const auto& f) {
        if constexpr (std::is_same_v<typename std::decay_t<decltype(f)>::Member, Moment>)
            if (f.presence == RecordFields::Presence::Reading) out.*(f.member) = r.now();
    });
    // The keys come in key order when the text is ours, so each is looked for first where
    // the previous one was found.
    constexpr std::size_t count = RecordFields::fieldCount<R>;
    constexpr auto order = RecordFields::keyOrder<R>();
    constexpr auto names = RecordFields::fieldNames<R>();
    std::size_t next = 0;
    std::uint32_t seen = 0;
    r.object([&](std::string_view key) {
        std::size_t at = next;
        for (std::size_t tried = 0;; ++tried) {
            if (tried == count) giveUp();
            if (at == count) at = 0;
            if (names[order[at]] == key) break;
            ++at;
        }
        next = at + 1;
        const std::size_t field = order[at];
        if (seen & (1u << field)) giveUp();
        seen |= 1u << field;
        auto read = [&](const auto& f) {
            using M = typename std::decay_t<decltype(f)>::Member;
            // The document's own list of entries may leave its rest for later.
            if constexpr (std::is_same_v<R, Snapshot> && std::is_same_v<M, QList<Entry>>) {
                if (f.member == &Snapshot::entries && r.deferral())
                    if (std::optional<QList<Entry>> front = readFront(r, *r.deferral())) {
                        out.*(f.member) = std::move(*front);
                        return;
                    }
            }
            if constexpr (RecordFields::isOptional<M>)
                out.*(f.member) = getValue<typename M::value_type>(r);
            else
                out.*(f.member) = getValue<M>(r);
        };
        [&]<std::size_t... I>(std::index_sequence<I...>)
        {
            ((field == I ? read(std::get<I>(RecordFields::Described<R>::fields)) : void()), ...);
        }
        (std::make_index_sequence<count>{});
    });
    constexpr std::uint32_t required = requiredFields<R>();
    if ((seen & required) != required) giveUp();
}

} // namespace

QByteArray DocumentText::write(const Snapshot& s)
{
    // About 300 bytes a record; a little more than needed saves copying the text as it grows.
    const qsizetype records = s.entries.size() + s.tasks.size() + s.notes.size() +
                              s.projects.size() + s.expenses.size() + s.archive.entries.size() +
                              s.archive.tasks.size() + s.archive.notes.size() +
                              s.archive.expenses.size() + 4 * s.archive.projects.size();
    TextWriter w(4096 + records * 448);
    put(w, s);
    return w.take();
}

void DocumentText::write(const Snapshot& s, const Sink& out)
{
    TextWriter w(pieceSize, &out);
    put(w, s);
    w.finish();
}

std::optional<Snapshot> DocumentText::read(const QByteArray& text, Moment now)
{
    return read(text, now, nullptr);
}

std::optional<Snapshot> DocumentText::read(const QByteArray& text, Moment now,
                                           std::unique_ptr<LaterEntries>* later,
                                           std::shared_ptr<const void> owner)
{
    Deferral deferral{text, std::move(owner), nullptr};
    // Made first, so that it waits for the parts in flight before any record they fill goes.
    PartsInFlight parts;
    try {
        TextReader r(text, now, &parts);
        if (later) r.deferInto(&deferral);
        Snapshot s = get<Snapshot>(r);
        r.finish();
        parts.finish();
        if (later) *later = std::move(deferral.later);
        return s;
    } catch (const GiveUp&) {
        return std::nullopt;
    }
}
