#include "store/DocumentText.h"

#include "model/Json.h"
#include "platform/Uuid.h"
#include "store/Snapshot.h"

#include <QLocale>
#include <QSet>
#include <QStringList>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

namespace {

// ---- writing ----

// Indented JSON in the layout of QJsonDocument::toJson(): four spaces a level, "key": value,
// a line break after every opening bracket, also of an empty object or array. Members are
// written in the order given, which the callers keep sorted; an absent optional is left out.
class TextWriter {
public:
    explicit TextWriter(qsizetype reserve) { m_out.reserve(reserve); }

    QByteArray take() {
        m_out.append('\n');
        return std::move(m_out);
    }

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }

    // Starts a member of the current object (the keys are plain ASCII) or an array element.
    void key(const char* name) {
        next();
        m_out.append('"');
        m_out.append(name);
        m_out.append("\": ", 3);
    }
    void element() { next(); }

    void text(const char* k, const QString& v) {
        key(k);
        text(v);
    }
    void uuid(const char* k, const QUuid& v) {
        key(k);
        uuid(v);
    }
    void moment(const char* k, Moment v) {
        key(k);
        moment(v);
    }
    void number(const char* k, double v) {
        key(k);
        number(v);
    }
    void integer(const char* k, qint64 v) {
        key(k);
        integer(v);
    }
    void flag(const char* k, bool v) {
        key(k);
        flag(v);
    }
    template <typename T> void optional(const char* k, const std::optional<T>& v) {
        if (v) {
            key(k);
            value(*v);
        }
    }

    void text(const QString& s) {
        m_out.append('"');
        escape(s);
        m_out.append('"');
    }
    void uuid(const QUuid& id) { ascii(Uuid::text(id)); }
    void moment(Moment m) {
        const QString text = Json::iso8601(m);
        if (text.isNull())
            throw Json::EncodeError(std::isfinite(m.secs) ? "moment outside the years 0000 to 9999"
                                                          : "moment is not a finite number");
        ascii(text);
    }
    void integer(qint64 n) {
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, n);
        m_out.append(buf, r.ptr - buf);
    }
    // As the JSON values write numbers: whole numbers up to 2^53 as integers, others in the
    // shortest form that reads back as the same number.
    void number(double d) {
        if (!std::isfinite(d)) throw Json::EncodeError("not a finite number");
        constexpr double exact = 9007199254740992.0; // 2^53
        if (std::trunc(d) == d && std::fabs(d) <= exact)
            integer(qint64(d));
        else
            m_out.append(QByteArray::number(d, 'g', QLocale::FloatingPointShortest));
    }
    void flag(bool b) { b ? m_out.append("true", 4) : m_out.append("false", 5); }

private:
    void value(const QString& v) { text(v); }
    void value(const QUuid& v) { uuid(v); }
    void value(Moment v) { moment(v); }
    void value(double v) { number(v); }
    void value(int v) { integer(v); }

    void open(char bracket) {
        m_out.append(bracket);
        m_out.append('\n');
        m_first.push_back(true);
    }
    void close(char bracket) {
        if (!m_first.back()) m_out.append('\n');
        m_first.pop_back();
        indent(m_first.size());
        m_out.append(bracket);
    }
    void next() {
        if (!m_first.back()) m_out.append(",\n", 2);
        m_first.back() = false;
        indent(m_first.size());
    }
    void indent(std::size_t depth) { m_out.append(qsizetype(depth * 4), ' '); }

    // A text known to be ASCII (a UUID, a moment), quoted.
    void ascii(const QString& s) {
        m_out.append('"');
        for (QChar c : s)
            m_out.append(char(c.unicode()));
        m_out.append('"');
    }

    // UTF-8 with the escapes of the JSON values: the two-letter ones, \u00xx for the other
    // control characters, \uxxxx for half a surrogate pair.
    void escape(const QString& s) {
        static const char hex[] = "0123456789abcdef";
        const char16_t* p = reinterpret_cast<const char16_t*>(s.utf16());
        const char16_t* const end = p + s.size();
        while (p != end) {
            const char16_t u = *p++;
            if (u < 0x80) {
                if (u >= 0x20 && u != u'"' && u != u'\\') {
                    m_out.append(char(u));
                    continue;
                }
                m_out.append('\\');
                switch (u) {
                case u'"':
                    m_out.append('"');
                    break;
                case u'\\':
                    m_out.append('\\');
                    break;
                case 0x08:
                    m_out.append('b');
                    break;
                case 0x0c:
                    m_out.append('f');
                    break;
                case 0x0a:
                    m_out.append('n');
                    break;
                case 0x0d:
                    m_out.append('r');
                    break;
                case 0x09:
                    m_out.append('t');
                    break;
                default:
                    m_out.append("u00", 3);
                    m_out.append(hex[u >> 4]);
                    m_out.append(hex[u & 0xf]);
                }
                continue;
            }
            if (u < 0x800) {
                m_out.append(char(0xc0 | (u >> 6)));
                m_out.append(char(0x80 | (u & 0x3f)));
                continue;
            }
            if (QChar::isHighSurrogate(u) && p != end && QChar::isLowSurrogate(*p)) {
                const char32_t c = QChar::surrogateToUcs4(u, *p++);
                m_out.append(char(0xf0 | (c >> 18)));
                m_out.append(char(0x80 | ((c >> 12) & 0x3f)));
                m_out.append(char(0x80 | ((c >> 6) & 0x3f)));
                m_out.append(char(0x80 | (c & 0x3f)));
                continue;
            }
            if (QChar::isSurrogate(u)) {
                m_out.append("\\u", 2);
                for (int shift = 12; shift >= 0; shift -= 4)
                    m_out.append(hex[(u >> shift) & 0xf]);
                continue;
            }
            m_out.append(char(0xe0 | (u >> 12)));
            m_out.append(char(0x80 | ((u >> 6) & 0x3f)));
            m_out.append(char(0x80 | (u & 0x3f)));
        }
    }

    QByteArray m_out;
    std::vector<bool> m_first;
};

void put(TextWriter& w, const Project& p) {
    w.beginObject();
    w.optional("archivedAt", p.archivedAt);
    w.text("color", p.color.rawValue);
    w.optional("emoji", p.emoji);
    w.optional("fixedPrice", p.fixedPrice);
    w.uuid("id", p.id);
    w.text("name", p.name);
    w.optional("rate", p.rate);
    w.endObject();
}

void put(TextWriter& w, const Entry& e) {
    w.beginObject();
    w.optional("emoji", e.emoji);
    w.optional("end", e.end);
    w.uuid("id", e.id);
    w.text("note", e.note);
    w.optional("pausedAt", e.pausedAt);
    w.number("pausedTotal", e.pausedTotal);
    w.optional("planned", e.planned);
    w.optional("projectID", e.projectID);
    w.moment("start", e.start);
    w.text("title", e.title);
    w.endObject();
}

void put(TextWriter& w, const TodoTask& t) {
    w.beginObject();
    w.moment("created", t.created);
    w.flag("done", t.done);
    w.optional("due", t.due);
    w.optional("dueMinutes", t.dueMinutes);
    w.optional("dueReminded", t.dueReminded);
    w.optional("emoji", t.emoji);
    w.uuid("id", t.id);
    w.flag("inProgress", t.inProgress);
    w.integer("priority", t.priority);
    w.optional("projectID", t.projectID);
    w.optional("rank", t.rank);
    w.text("title", t.title);
    w.endObject();
}

void put(TextWriter& w, const Note& n) {
    w.beginObject();
    w.moment("created", n.created);
    w.uuid("id", n.id);
    w.text("text", n.text);
    w.moment("updated", n.updated);
    w.endObject();
}

void put(TextWriter& w, const PinnedTask& p) {
    w.beginObject();
    w.optional("emoji", p.emoji);
    w.uuid("id", p.id);
    w.optional("projectID", p.projectID);
    w.text("title", p.title);
    w.endObject();
}

void put(TextWriter& w, const Expense& x) {
    w.beginObject();
    w.number("amount", x.amount);
    w.moment("date", x.date);
    w.uuid("id", x.id);
    w.uuid("projectID", x.projectID);
    w.text("title", x.title);
    w.endObject();
}

template <typename T> void put(TextWriter& w, const ArchiveItem<T>& a) {
    w.beginObject();
    w.moment("deletedAt", a.deletedAt);
    w.key("item");
    put(w, a.item);
    w.endObject();
}

// A set of ids in sorted text order, so that equal sets give equal text.
void putIds(TextWriter& w, const char* key, const QSet<QUuid>& ids) {
    QStringList texts;
    texts.reserve(ids.size());
    for (const QUuid& id : ids)
        texts.append(Uuid::text(id));
    texts.sort();
    w.key(key);
    w.beginArray();
    for (const QString& t : texts) {
        w.element();
        w.text(t);
    }
    w.endArray();
}

void put(TextWriter& w, const DeletedProject& d) {
    w.beginObject();
    w.moment("deletedAt", d.deletedAt);
    putIds(w, "entryIDs", d.entryIDs);
    putIds(w, "pinIDs", d.pinIDs);
    w.key("project");
    put(w, d.project);
    putIds(w, "taskIDs", d.taskIDs);
    w.endObject();
}

template <typename T> void putList(TextWriter& w, const char* key, const QList<T>& list) {
    w.key(key);
    w.beginArray();
    for (const T& item : list) {
        w.element();
        put(w, item);
    }
    w.endArray();
}

void put(TextWriter& w, const ArchiveBox& box) {
    w.beginObject();
    putList(w, "entries", box.entries);
    putList(w, "expenses", box.expenses);
    putList(w, "notes", box.notes);
    putList(w, "projects", box.projects);
    putList(w, "tasks", box.tasks);
    w.endObject();
}

// ---- reading ----

struct GiveUp {};

[[noreturn]] void giveUp() {
    throw GiveUp{};
}

class TextReader {
public:
    TextReader(const QByteArray& text, Moment now)
        : m_p(text.constData())
        , m_end(text.constData() + text.size())
        , m_now(now) {}

    Moment now() const { return m_now; }

    void finish() {
        space();
        if (m_p != m_end) giveUp();
    }

    // Calls member(key) for each member; member reads the value.
    template <typename F> void object(F&& member) {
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

    template <typename F> void array(F&& element) {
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

    QString text() {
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

    QUuid uuid() {
        const std::optional<QUuid> id = Uuid::parse(text());
        if (!id) giveUp();
        return *id;
    }

    Moment moment() {
        const std::optional<Moment> m = Json::parseIso8601(text());
        if (!m) giveUp();
        return *m;
    }

    double number() {
        const char* start = m_p;
        bool integral = true;
        if (peek() == '-') ++m_p;
        if (peek() == '0')
            ++m_p;
        else if (!digits())
            giveUp();
        if (peek() == '.') {
            ++m_p;
            integral = false;
            if (!digits()) giveUp();
        }
        if (peek() == 'e' || peek() == 'E') {
            ++m_p;
            integral = false;
            if (peek() == '+' || peek() == '-') ++m_p;
            if (!digits()) giveUp();
        }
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
    int integer() {
        const double d = number();
        if (std::trunc(d) != d || d < double(std::numeric_limits<int>::min()) ||
            d > double(std::numeric_limits<int>::max()))
            giveUp();
        return int(d);
    }

    bool flag() {
        if (literal("true")) return true;
        if (literal("false")) return false;
        giveUp();
    }

private:
    char peek() const { return m_p == m_end ? '\0' : *m_p; }
    char take() {
        if (m_p == m_end) giveUp();
        return *m_p++;
    }
    void expect(char c) {
        if (take() != c) giveUp();
    }
    void space() {
        while (m_p != m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }
    bool digits() {
        const char* start = m_p;
        while (m_p != m_end && *m_p >= '0' && *m_p <= '9')
            ++m_p;
        return m_p != start;
    }
    bool literal(std::string_view word) {
        if (m_end - m_p < qsizetype(word.size()) || std::string_view(m_p, word.size()) != word)
            return false;
        m_p += word.size();
        return true;
    }
    // A key as its bytes; keys with escapes or other than ASCII letters are not ours.
    std::string_view rawKey() {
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

    QString escapedText(const char* start, bool ascii) {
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
    static void checkUtf8(const char* s, qsizetype n) {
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

    const char* m_p;
    const char* const m_end;
    Moment m_now;
};

// Marks a key as read; a key read twice is not ours to decide.
void mark(unsigned& seen, unsigned bit) {
    if (seen & (1u << bit)) giveUp();
    seen |= 1u << bit;
}

void require(unsigned seen, unsigned bits) {
    if ((seen & bits) != bits) giveUp();
}

constexpr unsigned bits(std::initializer_list<unsigned> list) {
    unsigned out = 0;
    for (unsigned b : list)
        out |= 1u << b;
    return out;
}

template <typename T> T get(TextReader& r);

template <> Project get<Project>(TextReader& r) {
    Project p;
    unsigned seen = 0;
    r.object([&](std::string_view k) {
        if (k == "id") {
            mark(seen, 0);
            p.id = r.uuid();
        } else if (k == "name") {
            mark(seen, 1);
            p.name = r.text();
        } else if (k == "color") {
            mark(seen, 2);
            p.color = ProjectColor(r.text());
        } else if (k == "emoji") {
            mark(seen, 3);
            p.emoji = r.text();
        } else if (k == "rate") {
            mark(seen, 4);
            p.rate = r.number();
        } else if (k == "fixedPrice") {
            mark(seen, 5);
            p.fixedPrice = r.number();
        } else if (k == "archivedAt") {
            mark(seen, 6);
            p.archivedAt = r.moment();
        } else
            giveUp();
    });
    require(seen, bits({0, 1, 2}));
    return p;
}

template <> Entry get<Entry>(TextReader& r) {
    Entry e;
    unsigned seen = 0;
    r.object([&](std::string_view k) {
        if (k == "id") {
            mark(seen, 0);
            e.id = r.uuid();
        } else if (k == "title") {
            mark(seen, 1);
            e.title = r.text();
        } else if (k == "projectID") {
            mark(seen, 2);
            e.projectID = r.uuid();
        } else if (k == "start") {
            mark(seen, 3);
            e.start = r.moment();
        } else if (k == "end") {
            mark(seen, 4);
            e.end = r.moment();
        } else if (k == "note") {
            mark(seen, 5);
            e.note = r.text();
        } else if (k == "planned") {
            mark(seen, 6);
            e.planned = r.number();
        } else if (k == "emoji") {
            mark(seen, 7);
            e.emoji = r.text();
        } else if (k == "pausedAt") {
            mark(seen, 8);
            e.pausedAt = r.moment();
        } else if (k == "pausedTotal") {
            mark(seen, 9);
            e.pausedTotal = r.number();
        } else
            giveUp();
    });
    require(seen, bits({0, 1, 3}));
    return e;
}

template <> TodoTask get<TodoTask>(TextReader& r) {
    TodoTask t;
    t.created = r.now();
    unsigned seen = 0;
    r.object([&](std::string_view k) {
        if (k == "id") {
            mark(seen, 0);
            t.id = r.uuid();
        } else if (k == "title") {
            mark(seen, 1);
            t.title = r.text();
        } else if (k == "projectID") {
            mark(seen, 2);
            t.projectID = r.uuid();
        } else if (k == "done") {
            mark(seen, 3);
            t.done = r.flag();
        } else if (k == "created") {
            mark(seen, 4);
            t.created = r.moment();
        } else if (k == "priority") {
            mark(seen, 5);
            t.priority = r.integer();
        } else if (k == "emoji") {
            mark(seen, 6);
            t.emoji = r.text();
        } else if (k == "due") {
            mark(seen, 7);
            t.due = r.moment();
        } else if (k == "dueMinutes") {
            mark(seen, 8);
            t.dueMinutes = r.integer();
        } else if (k == "dueReminded") {
            mark(seen, 9);
            t.dueReminded = r.moment();
        } else if (k == "rank") {
            mark(seen, 10);
            t.rank = r.number();
        } else if (k == "inProgress") {
            mark(seen, 11);
            t.inProgress = r.flag();
        } else
            giveUp();
    });
    require(seen, bits({0, 1}));
    return t;
}

template <> Note get<Note>(TextReader& r) {
    Note n;
    unsigned seen = 0;
    r.object([&](std::string_view k) {
        if (k == "id") {
            mark(seen, 0);
            n.id = r.uuid();
        } else if (k == "text") {
            mark(seen, 1);
            n.text = r.text();
        } else if (k == "created") {
            mark(seen, 2);
            n.created = r.moment();
        } else if (k == "updated") {
            mark(seen, 3);
            n.updated = r.moment();
        } else
            giveUp();
    });
    require(seen, bits({0, 1, 2, 3}));
    return n;
}

template <> PinnedTask get<PinnedTask>(TextReader& r) {
    PinnedTask p;
    unsigned seen = 0;
    r.object([&](std::string_view k) {
        if (k == "id") {
            mark(seen, 0);
            p.id = r.uuid();
        } else if (k == "title") {
            mark(seen, 1);
            p.title = r.text();
        } else if (k == "projectID") {
            mark(seen, 2);
            p.projectID = r.uuid();
        } else if (k == "emoji") {
            mark(seen, 3);
            p.emoji = r.text();
        } else
            giveUp();
    });
    require(seen, bits({0, 1}));
    return p;
}

template <> Expense get<Expense>(TextReader& r) {
    Expense x;
    unsigned seen = 0;
    r.object([&](std::string_view k) {
        if (k == "id") {
            mark(seen, 0);
            x.id = r.uuid();
        } else if (k == "projectID") {
            mark(seen, 1);
            x.projectID = r.uuid();
        } else if (k == "title") {
            mark(seen, 2);
            x.title = r.text();
        } else if (k == "amount") {
            mark(seen, 3);
            x.amount = r.number();
        } else if (k == "date") {
            mark(seen, 4);
            x.date = r.moment();
        } else
            giveUp();
    });
    require(seen, bits({0, 1, 2, 3, 4}));
    return x;
}

template <typename T> ArchiveItem<T> getArchived(TextReader& r) {
    ArchiveItem<T> a;
    unsigned seen = 0;
    r.object([&](std::string_view k) {
        if (k == "item") {
            mark(seen, 0);
            a.item = get<T>(r);
        } else if (k == "deletedAt") {
            mark(seen, 1);
            a.deletedAt = r.moment();
        } else
            giveUp();
    });
    require(seen, bits({0, 1}));
    return a;
}
template <> ArchiveItem<Entry> get<ArchiveItem<Entry>>(TextReader& r) {
    return getArchived<Entry>(r);
}
template <> ArchiveItem<TodoTask> get<ArchiveItem<TodoTask>>(TextReader& r) {
    return getArchived<TodoTask>(r);
}
template <> ArchiveItem<Note> get<ArchiveItem<Note>>(TextReader& r) {
    return getArchived<Note>(r);
}
template <> ArchiveItem<Expense> get<ArchiveItem<Expense>>(TextReader& r) {
    return getArchived<Expense>(r);
}

QSet<QUuid> getIds(TextReader& r) {
    QSet<QUuid> ids;
    r.array([&] { ids.insert(r.uuid()); });
    return ids;
}

template <> DeletedProject get<DeletedProject>(TextReader& r) {
    DeletedProject d;
    unsigned seen = 0;
    r.object([&](std::string_view k) {
        if (k == "project") {
            mark(seen, 0);
            d.project = get<Project>(r);
        } else if (k == "deletedAt") {
            mark(seen, 1);
            d.deletedAt = r.moment();
        } else if (k == "entryIDs") {
            mark(seen, 2);
            d.entryIDs = getIds(r);
        } else if (k == "taskIDs") {
            mark(seen, 3);
            d.taskIDs = getIds(r);
        } else if (k == "pinIDs") {
            mark(seen, 4);
            d.pinIDs = getIds(r);
        } else
            giveUp();
    });
    require(seen, bits({0, 1, 2, 3, 4}));
    return d;
}

template <typename T> QList<T> getList(TextReader& r) {
    QList<T> out;
    r.array([&] { out.append(get<T>(r)); });
    return out;
}

template <> ArchiveBox get<ArchiveBox>(TextReader& r) {
    ArchiveBox box;
    unsigned seen = 0;
    r.object([&](std::string_view k) {
        if (k == "entries") {
            mark(seen, 0);
            box.entries = getList<ArchiveItem<Entry>>(r);
        } else if (k == "tasks") {
            mark(seen, 1);
            box.tasks = getList<ArchiveItem<TodoTask>>(r);
        } else if (k == "notes") {
            mark(seen, 2);
            box.notes = getList<ArchiveItem<Note>>(r);
        } else if (k == "projects") {
            mark(seen, 3);
            box.projects = getList<DeletedProject>(r);
        } else if (k == "expenses") {
            mark(seen, 4);
            box.expenses = getList<ArchiveItem<Expense>>(r);
        } else
            giveUp();
    });
    return box;
}

} // namespace

QByteArray DocumentText::write(const Snapshot& s) {
    // About 300 bytes a record; a little more than needed saves copying the text as it grows.
    const qsizetype records = s.entries.size() + s.tasks.size() + s.notes.size() +
                              s.projects.size() + s.expenses.size() + s.archive.entries.size() +
                              s.archive.tasks.size() + s.archive.notes.size() +
                              s.archive.expenses.size() + 4 * s.archive.projects.size();
    TextWriter w(4096 + records * 448);
    w.beginObject();
    w.key("archive");
    put(w, s.archive);
    w.optional("draftDuration", s.draftDuration);
    w.optional("draftProjectID", s.draftProjectID);
    putList(w, "entries", s.entries);
    putList(w, "expenses", s.expenses);
    w.optional("lockedBefore", s.lockedBefore);
    putList(w, "notes", s.notes);
    putList(w, "pins", s.pins);
    putList(w, "projects", s.projects);
    putList(w, "tasks", s.tasks);
    w.integer("version", 1);
    w.endObject();
    return w.take();
}

std::optional<Snapshot> DocumentText::read(const QByteArray& text, Moment now) {
    try {
        TextReader r(text, now);
        Snapshot s;
        unsigned seen = 0;
        r.object([&](std::string_view k) {
            if (k == "version") {
                mark(seen, 0);
                const double v = r.number();
                if (std::trunc(v) != v || std::fabs(v) >= 9.2e18) giveUp();
                s.version = qint64(v);
            } else if (k == "projects") {
                mark(seen, 1);
                s.projects = getList<Project>(r);
            } else if (k == "entries") {
                mark(seen, 2);
                s.entries = getList<Entry>(r);
            } else if (k == "draftProjectID") {
                mark(seen, 3);
                s.draftProjectID = r.uuid();
            } else if (k == "draftDuration") {
                mark(seen, 4);
                s.draftDuration = r.number();
            } else if (k == "tasks") {
                mark(seen, 5);
                s.tasks = getList<TodoTask>(r);
            } else if (k == "notes") {
                mark(seen, 6);
                s.notes = getList<Note>(r);
            } else if (k == "pins") {
                mark(seen, 7);
                s.pins = getList<PinnedTask>(r);
            } else if (k == "archive") {
                mark(seen, 8);
                s.archive = get<ArchiveBox>(r);
            } else if (k == "expenses") {
                mark(seen, 9);
                s.expenses = getList<Expense>(r);
            } else if (k == "lockedBefore") {
                mark(seen, 10);
                s.lockedBefore = r.moment();
            } else
                giveUp();
        });
        r.finish();
        require(seen, bits({0, 1, 2}));
        return s;
    } catch (const GiveUp&) {
        return std::nullopt;
    }
}
