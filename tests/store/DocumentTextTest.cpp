// The direct text coding of data.json against the records' general JSON coding: the same
// bytes on writing, the same records on reading, and never a document the general reader
// would refuse.
#include "StoreFixture.h"

#include "model/Json.h"
#include "platform/Uuid.h"
#include "store/DocumentText.h"
#include "store/Snapshot.h"

#include <cfloat>
#include <cmath>
#include <random>

namespace {

const Moment kNow = utc("2025-03-10T11:00:00Z");

// Everything a snapshot holds, as the general coding writes it.
QByteArray general(const Snapshot& s)
{
    return s.encodeGeneral();
}

// Random records that reach every field, every kind of text and number the coding meets.
class Generator {
public:
    // Tricky texts hold control characters, lone halves of surrogate pairs and
    // non-characters, which the writer escapes and the direct reader leaves to the general one.
    explicit Generator(unsigned seed, bool tricky = false)
        : m_rng(seed)
        , m_tricky(tricky)
    {
    }

    Snapshot snapshot(int scale)
    {
        Snapshot s;
        for (int i = 0; i < scale; ++i) {
            s.projects.append(project());
            s.entries.append(entry());
            s.tasks.append(task());
            s.notes.append(note());
            s.expenses.append(expense());
            s.archive.entries.append({entry(), moment()});
            s.archive.tasks.append({task(), moment()});
            s.archive.notes.append({note(), moment()});
            s.archive.expenses.append({expense(), moment()});
            DeletedProject d{project(), moment(), ids(), ids(), ids()};
            s.archive.projects.append(d);
        }
        for (int i = 0; i < 3; ++i)
            s.pins.append(
                PinnedTask{tav::Uuid::make(), text(), maybe(tav::Uuid::make()), maybe(text())});
        s.draftProjectID = maybe(tav::Uuid::make());
        s.draftDuration = maybe(number());
        s.lockedBefore = maybe(moment());
        return s;
    }

    Project project()
    {
        const QString colors[] = {QStringLiteral("red"), QStringLiteral("#1a2B3c"), text()};
        return Project{tav::Uuid::make(), text(),          ProjectColor(colors[pick(3)]),
                       maybe(text()),     maybe(number()), maybe(number()),
                       maybe(moment())};
    }
    Entry entry()
    {
        return Entry{tav::Uuid::make(), text(),  maybe(tav::Uuid::make()), moment(),
                     maybe(moment()),   text(),  maybe(number()),          maybe(text()),
                     maybe(moment()),   number()};
    }
    TodoTask task()
    {
        return TodoTask{tav::Uuid::make(), text(),          maybe(tav::Uuid::make()),
                        pick(2) == 0,      moment(),        int(pick(7)) - 3,
                        maybe(text()),     maybe(moment()), maybe(int(pick(1440))),
                        maybe(moment()),   maybe(number()), pick(2) == 0};
    }
    Note note() { return Note{tav::Uuid::make(), text(), moment(), moment()}; }
    Expense expense()
    {
        return Expense{tav::Uuid::make(), tav::Uuid::make(), text(), number(), moment()};
    }

    QSet<QUuid> ids()
    {
        QSet<QUuid> out;
        for (unsigned i = pick(4); i > 0; --i)
            out.insert(tav::Uuid::make());
        return out;
    }

    // Texts built from pieces that need care: the two-letter escapes, the DEL, emoji,
    // Cyrillic, separators; and in tricky texts control characters, lone halves of surrogate
    // pairs and non-characters.
    QString text()
    {
        static const QString plain[] = {
            QStringLiteral("a"),    QStringLiteral("Жёлтый"), QStringLiteral("😀"),
            QStringLiteral("\""),   QStringLiteral("\\"),     QStringLiteral("/"),
            QStringLiteral("\n"),   QStringLiteral("\t"),     QStringLiteral("\r\n"),
            QString(QChar(0x08)),   QString(QChar(0x0c)),     QString(QChar(0x7f)),
            QString(QChar(0x2028)), QStringLiteral(" "),      QStringLiteral("custom:"),
            QStringLiteral("中文"), QString(QChar(0xe9)),     QStringLiteral("\u00a0")};
        static const QString tricky[] = {QString(QChar(0x01)),   QString(QChar(0x1f)),
                                         QString(QChar(0xd800)), QString(QChar(0xdc00)),
                                         QString(QChar(0xfffe)), QString(QChar(0x00))};
        QString out;
        for (unsigned i = pick(6); i > 0; --i)
            out += m_tricky && pick(3) == 0 ? tricky[pick(std::size(tricky))]
                                            : plain[pick(std::size(plain))];
        return out;
    }
    double number()
    {
        static const double edges[] = {0.0,
                                       -0.0,
                                       1500.0,
                                       120.5,
                                       1e15,
                                       9007199254740992.0,
                                       9007199254740994.0,
                                       -9007199254740994.0,
                                       1e16,
                                       1e17,
                                       1e21,
                                       0.1,
                                       1.0 / 3.0,
                                       -2.5e-7,
                                       4e300,
                                       5e-324,
                                       -DBL_MAX,
                                       123456789012.375};
        switch (pick(3)) {
        case 0:
            return edges[pick(std::size(edges))];
        case 1:
            return double(int(pick(100000)) - 50000);
        default:
            return std::uniform_real_distribution<double>(-1e6, 1e6)(m_rng);
        }
    }
    // From the year 0000 to 9999, whole seconds and fractions alike.
    Moment moment()
    {
        const double secs =
            std::uniform_real_distribution<double>(-62167219200.0, 253402300799.0)(m_rng);
        return Moment(pick(2) == 0 ? std::floor(secs) : secs);
    }

    template <typename T> std::optional<T> maybe(T value)
    {
        return pick(2) == 0 ? std::optional<T>(std::move(value)) : std::nullopt;
    }
    unsigned pick(std::size_t n) { return unsigned(m_rng() % n); }
    std::mt19937& rng() { return m_rng; }

private:
    std::mt19937 m_rng;
    bool m_tricky;
};

} // namespace

TEST(DocumentText, WritesTheBytesOfTheGeneralCodingAndReadsThemBack)
{
    for (unsigned seed = 1; seed <= 60; ++seed) {
        const bool tricky = seed % 2 == 0;
        SCOPED_TRACE(testing::Message() << "seed " << seed << (tricky ? ", tricky" : ""));
        Generator g(seed, tricky);
        const Snapshot s = g.snapshot(int(seed % 7));
        const QByteArray text = DocumentText::write(s);
        ASSERT_EQ(text, general(s));
        const Snapshot reference = Snapshot::decodeGeneral(text, kNow);
        const std::optional<Snapshot> back = DocumentText::read(text, kNow);
        if (tricky && !back) {
            EXPECT_TRUE(text.contains("\\u"));
        } else {
            ASSERT_TRUE(back) << "the direct reader gave up on its own text";
            EXPECT_EQ(general(*back), general(reference));
        }
        EXPECT_EQ(general(Snapshot::decode(text, kNow)), general(reference));
        // Whole seconds from here on: the text of what was read is the text read.
        EXPECT_EQ(DocumentText::write(reference), text) << "written with fractions";
    }
}

TEST(DocumentText, RefusesWhatCannotBeWritten)
{
    struct Case {
        const char* what;
        std::function<void(Snapshot&)> spoil;
    };
    const Case cases[] = {
        {"infinite pause", [](Snapshot& s) { s.entries.front().pausedTotal = INFINITY; }},
        {"NaN rate", [](Snapshot& s) { s.projects.front().rate = std::nan(""); }},
        {"NaN draft", [](Snapshot& s) { s.draftDuration = std::nan(""); }},
        {"a day past the year 9999",
         [](Snapshot& s) { s.entries.front().end = Moment(253402387200.0); }},
        {"NaN moment", [](Snapshot& s) { s.notes.front().created = Moment(std::nan("")); }},
        {"archived expense",
         [](Snapshot& s) { s.archive.expenses.front().item.amount = -INFINITY; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Generator g(7);
        Snapshot s = g.snapshot(1);
        c.spoil(s);
        EXPECT_THROW(DocumentText::write(s), Json::EncodeError);
        EXPECT_THROW(DocumentText::write(s, [](const char*, qsizetype) {}), Json::EncodeError);
        EXPECT_THROW(s.encodeGeneral(), Json::EncodeError);
    }
}

TEST(DocumentText, HandsOverTheSameTextInPieces)
{
    // Enough records for several pieces, and single texts longer than a piece: one made of
    // characters that take two to four bytes each, so that a piece may end inside one of them.
    Generator g(21, true);
    Snapshot s = g.snapshot(3);
    QString wide;
    while (wide.size() < DocumentText::pieceSize)
        wide += QStringLiteral("Жёлтый 😀 中文\n\"\t");
    s.notes.front().text = wide;
    s.tasks.back().title = QString(DocumentText::pieceSize * 2, QLatin1Char('a'));
    while (s.entries.size() < 8000)
        s.entries.append(g.entry());
    const QByteArray whole = DocumentText::write(s);
    ASSERT_GT(whole.size(), 4 * DocumentText::pieceSize);

    QByteArray joined;
    int pieces = 0;
    DocumentText::write(s, [&](const char* data, qsizetype size) {
        EXPECT_GT(size, 0);
        joined.append(data, size);
        ++pieces;
    });
    EXPECT_EQ(joined, whole);
    EXPECT_GT(pieces, 4);
}

TEST(DocumentText, ReadsOtherTidyFormsAlike)
{
    const QByteArray forms[] = {
        // Compact, keys in another order, an offset date, "\/" and numbers in other spellings.
        R"({"entries":[{"title":"a\/b","start":"2025-03-01T10:00:00+01:00","id":"11111111-1111-1111-1111-111111111111","pausedTotal":1E2,"planned":-0}],"projects":[],"version":1.0})",
        R"({"version":3,"projects":[],"entries":[],"tasks":[{"id":"22222222-2222-2222-2222-222222222222","title":"t","priority":2.0,"dueMinutes":6e2}]})",
        "{\r\n\t\"version\" : 1 ,\"projects\" : [ ] , \"entries\" : [ ] , \"pins\":[]}\r\n",
        R"({"version":1,"projects":[],"entries":[],"archive":{}})",
    };
    for (const QByteArray& text : forms) {
        SCOPED_TRACE(text.constData());
        const std::optional<Snapshot> direct = DocumentText::read(text, kNow);
        ASSERT_TRUE(direct);
        const Snapshot reference = Snapshot::decodeGeneral(text, kNow);
        EXPECT_EQ(general(*direct), general(reference));
        EXPECT_EQ(direct->version, reference.version);
    }
}

TEST(DocumentText, LeavesUnusualFormsToTheGeneralReader)
{
    const QByteArray forms[] = {
        R"({"version":1,"projects":[],"entries":[],"theme":"dark"})",
        R"({"version":1,"projects":[],"entries":[],"tasks":null})",
        R"({"version":1,"projects":[],"entries":[],"pins":[{"id":"22222222-2222-2222-2222-222222222222","title":"\u0041"}]})",
        "\xef\xbb\xbf{\"version\":1,\"projects\":[],\"entries\":[]}",
        R"({"version":1,"version":2,"projects":[],"entries":[]})",
    };
    for (const QByteArray& text : forms) {
        SCOPED_TRACE(text.constData());
        EXPECT_FALSE(DocumentText::read(text, kNow));
        // decode() still takes them, as the general reader does.
        EXPECT_EQ(general(Snapshot::decode(text, kNow)),
                  general(Snapshot::decodeGeneral(text, kNow)));
    }
}

// Damaged variants of a real document: whatever the direct reader takes, the general reader
// takes too and reads the same.
TEST(DocumentText, NeverTakesWhatTheGeneralReaderWouldRefuse)
{
    Generator g(99);
    const QByteArray original = DocumentText::write(g.snapshot(2));
    const char bytes[] = {'"', '\\', '{', '}', '[', ']', ',', ':', '0',    '9',    '-',    '+', 'e',
                          '.', ' ',  'n', 't', 'f', 'Z', 'T', 'A', '\x80', '\xc3', '\xff', '\0'};
    int taken = 0;
    for (int trial = 0; trial < 4000; ++trial) {
        QByteArray text = original;
        for (unsigned m = 1 + g.pick(3); m > 0; --m) {
            const qsizetype at = qsizetype(g.pick(std::size_t(text.size())));
            switch (g.pick(5)) {
            case 0:
                text.remove(at, 1);
                break;
            case 1:
                text.insert(at, text.at(at));
                break;
            case 2:
                text[at] = bytes[g.pick(std::size(bytes))];
                break;
            case 3:
                text.insert(at, "null");
                break;
            default:
                if (at + 1 < text.size()) std::swap(text[at], text[at + 1]);
            }
        }
        const std::optional<Snapshot> direct = DocumentText::read(text, kNow);
        std::optional<Snapshot> reference;
        try {
            reference = Snapshot::decodeGeneral(text, kNow);
        } catch (const Json::DecodeError&) {
        }
        if (!direct) continue;
        SCOPED_TRACE(text.constData());
        ASSERT_TRUE(reference) << "taken directly, refused by the general reader";
        ASSERT_EQ(general(*direct), general(*reference));
        ASSERT_EQ(direct->version, reference->version);
        ++taken;
    }
    // The variants reached both sides of the reader.
    EXPECT_GT(taken, 100);
}

// One record per list, each spoilt in one way the general reader refuses.
TEST(DocumentText, GivesUpWhereTheGeneralReaderRefuses)
{
    const QByteArray id = R"("id":"11111111-1111-1111-1111-111111111111")";
    const QByteArray at = R"("2025-03-01T10:00:00Z")";
    struct Case {
        const char* key;
        QByteArray record;
    };
    const Case cases[] = {
        {"projects", "{" + id + R"(,"name":"p"})"},
        {"projects", "{" + id + R"(,"name":"p","color":5})"},
        {"projects", "{" + id + R"(,"name":"p","color":"red","rate":"40"})"},
        {"entries", "{" + id + R"(,"start":)" + at + "}"},
        {"entries", "{" + id + R"(,"title":"t","start":"2025-02-30T10:00:00Z"})"},
        {"entries", "{" + id + R"(,"title":"t","start":"2025-03-01T10:00:00.5Z"})"},
        {"entries", "{" + id + R"(,"title":"t","start":)" + at + R"(,"pausedTotal":1e999})"},
        {"entries",
         R"({"id":"{11111111-1111-1111-1111-111111111111}","title":"t","start":)" + at + "}"},
        {"entries", "{" + id + R"(,"title":"t","start":)" + at + R"(,"projectID":"none"})"},
        {"tasks", "{" + id + R"(,"title":"t","priority":2.5})"},
        {"tasks", "{" + id + R"(,"title":"t","dueMinutes":3000000000})"},
        {"tasks", "{" + id + R"(,"title":"t","done":1})"},
        {"tasks", "{" + id + "}"},
        {"notes", "{" + id + R"(,"text":"n","created":)" + at + "}"},
        {"pins", R"({"title":"p"})"},
        {"expenses",
         "{" + id + R"(,"projectID":"11111111-1111-1111-1111-111111111111","title":"x","date":)" +
             at + "}"},
        {"archive", R"({"entries":[{"deletedAt":)" + at + "}]}"},
        {"archive", R"({"projects":[{"deletedAt":)" + at + R"(,"project":{)" + id +
                        R"(,"name":"p","color":"red"},"entryIDs":[],"taskIDs":[]}]})"},
        {"archive", R"({"notes":{}})"},
        {"lockedBefore", "1741600000"},
        {"draftDuration", R"("60")"},
    };
    for (const Case& c : cases) {
        const QByteArray key(c.key);
        const bool list = key != "archive" && c.record.startsWith('{');
        const QByteArray value = list ? "[" + c.record + "]" : c.record;
        const QByteArray projects = key == "projects" ? value : QByteArray("[]");
        const QByteArray entries = key == "entries" ? value : QByteArray("[]");
        QByteArray text = R"({"version":1,"projects":)" + projects + R"(,"entries":)" + entries;
        if (key != "projects" && key != "entries") text += ",\"" + key + "\":" + value;
        text += "}";
        SCOPED_TRACE(text.constData());
        EXPECT_THROW(Snapshot::decodeGeneral(text, kNow), Json::DecodeError);
        EXPECT_FALSE(DocumentText::read(text, kNow));
    }
}

// Moments and ids in every spelling, right and wrong: both readers agree on each.
TEST(DocumentText, ReadsMomentsAndIdsAsTheGeneralReaderDoes)
{
    std::mt19937 rng(5);
    auto pick = [&rng](std::size_t n) { return std::size_t(rng() % n); };
    const char spoilers[] = "0123456789-:TZ+ xAfF";
    QList<QByteArray> moments = {
        "0000-02-29T00:00:00Z",      "2100-02-29T00:00:00Z",      "2000-02-29T12:00:00Z",
        "9999-12-31T23:59:59-23:59", "0000-01-01T00:00:00+23:59", "2025-03-30T02:30:00+01:00",
        "2025-13-01T00:00:00Z",      "2025-04-31T00:00:00Z",      "2025-01-01T24:00:00Z",
        "2025-01-01T00:60:00Z",      "2025-01-01T00:00:60Z",      "2025-01-01t00:00:00z",
        "2025-01-01T00:00:00+24:00", "2025-01-01T00:00:00+01:60"};
    QList<QByteArray> ids = {
        "11111111-1111-1111-1111-111111111111", "abcdefab-cdef-ABCD-EFab-cdefABCDEF01",
        "11111111111111111111111111111111111", "11111111-1111-1111-1111-11111111111g",
        "{1111111-1111-1111-1111-111111111111}"};
    for (int i = 0; i < 2000; ++i) {
        QByteArray m =
            QByteArray(Json::iso8601(Moment(double(rng() % 253402300799ULL))).toLatin1());
        if (pick(2)) m.replace(19, 1, pick(2) ? "+05:30" : "-11:45");
        QByteArray id = tav::Uuid::text(tav::Uuid::make()).toLatin1();
        for (QByteArray* t : {&m, &id}) {
            switch (pick(4)) {
            case 0:
                (*t)[qsizetype(pick(std::size_t(t->size())))] = spoilers[pick(20)];
                break;
            case 1:
                t->remove(qsizetype(pick(std::size_t(t->size()))), 1);
                break;
            case 2:
                t->insert(qsizetype(pick(std::size_t(t->size()))), spoilers[pick(20)]);
                break;
            default:
                break;
            }
        }
        moments << m;
        ids << id;
    }
    auto check = [](const QByteArray& key, const QByteArray& value) {
        const QByteArray text =
            R"({"version":1,"projects":[],"entries":[],")" + key + R"(":")" + value + R"("})";
        SCOPED_TRACE(text.constData());
        std::optional<Snapshot> reference;
        try {
            reference = Snapshot::decodeGeneral(text, kNow);
        } catch (const Json::DecodeError&) {
        }
        const std::optional<Snapshot> direct = DocumentText::read(text, kNow);
        ASSERT_EQ(direct.has_value(), reference.has_value());
        if (direct) {
            EXPECT_EQ(direct->lockedBefore, reference->lockedBefore);
            EXPECT_EQ(direct->draftProjectID, reference->draftProjectID);
        }
    };
    for (const QByteArray& m : moments)
        check("lockedBefore", m);
    for (const QByteArray& id : ids)
        check("draftProjectID", id);
}

// Each list is read into room made for exactly its records, whatever its texts hold (brackets,
// commas, quotes and backslashes inside them do not count as elements); the entries keep room at
// their front for the timers started later, so that a start never copies the history.
TEST(DocumentText, ReadsEachListIntoRoomMadeForIt)
{
    const auto task = [](int i, const char* title) -> QByteArray {
        return QByteArray(R"({"id":"22222222-2222-2222-2222-2222222222)") +
               QByteArray::number(10 + i) + R"(","title":")" + title + R"("})";
    };
    const auto entry = [](int i, const char* title) -> QByteArray {
        return QByteArray(R"({"id":"11111111-1111-1111-1111-1111111111)") +
               QByteArray::number(10 + i) + R"(","title":")" + title +
               R"(","start":"2025-03-01T10:00:00Z","end":"2025-03-01T11:00:00Z"})";
    };
    const char* titles[] = {"plain",     "a ] b", "[{,}]",    R"(say \"x], y\")",
                            R"(back\\)", "",      R"(\\\"[)", "last"};
    for (int count : {0, 1, 2, 7, 40}) {
        SCOPED_TRACE(count);
        QByteArray tasks, entryTexts;
        for (int i = 0; i < count; ++i) {
            const char* title = titles[std::size_t(i) % std::size(titles)];
            tasks += (i ? " ,\n " : "") + task(i, title);
            entryTexts += (i ? "," : "") + entry(i, title);
        }
        const QByteArray text = R"({"version":1,"projects":[ ],"entries":[ )" + entryTexts +
                                R"( ],"tasks":[)" + tasks + "]}";
        std::optional<Snapshot> s = DocumentText::read(text, kNow);
        ASSERT_TRUE(s);
        ASSERT_EQ(s->tasks.size(), count);
        ASSERT_EQ(s->entries.size(), count);
        EXPECT_EQ(general(*s), general(Snapshot::decodeGeneral(text, kNow)));
        if (count == 0) continue;
        EXPECT_EQ(s->tasks.capacity(), count);
        EXPECT_EQ(s->entries.capacity(), count + 16 + count / 8);
        // A start puts its entry into the room at the front: the history stays where it is.
        QList<Entry> entries = std::move(s->entries);
        const Entry* history = entries.constData();
        entries.prepend(Entry());
        EXPECT_EQ(entries.constData() + 1, history);
    }
}

// A long list is read in parts side by side: the same records as the general reader's, and a
// fault in any part, or between two parts, gives up as a read in one piece does.
TEST(DocumentText, ReadsALongListInPartsAsInOnePiece)
{
    Generator g(7);
    Snapshot s;
    for (int i = 0; i < 12000; ++i)
        s.entries.append(g.entry());
    for (int i = 0; i < 9000; ++i)
        s.tasks.append(g.task());
    const QByteArray text = DocumentText::write(s);
    std::optional<Snapshot> back = DocumentText::read(text, kNow);
    ASSERT_TRUE(back);
    EXPECT_EQ(general(*back), general(Snapshot::decodeGeneral(text, kNow)));
    {
        // With the same room at the front as a list read in one piece.
        QList<Entry> entries = back->entries;
        back.reset();
        EXPECT_EQ(entries.capacity(), 12000 + 16 + 12000 / 8);
        const Entry* history = entries.constData();
        entries.prepend(Entry());
        EXPECT_EQ(entries.constData() + 1, history);
    }

    // The top level's lists, not the archive's.
    const qsizetype from = text.indexOf("\n    \"entries\"");
    const qsizetype to = text.indexOf("\n    \"expenses\"");
    ASSERT_GT(to, from);
    // The n-th place of `what` in the entries after `fraction` of their text.
    const auto after = [&](double fraction, const QByteArray& what) {
        return text.indexOf(what, from + qsizetype(double(to - from) * fraction));
    };
    for (double fraction : {0.0, 0.24, 0.26, 0.49, 0.51, 0.74, 0.76, 0.999}) {
        SCOPED_TRACE(fraction);
        QByteArray noComma = text;
        const qsizetype comma = after(fraction, "},");
        ASSERT_GT(comma, 0);
        ASSERT_LT(comma, to);
        noComma.remove(comma + 1, 1);
        EXPECT_FALSE(DocumentText::read(noComma, kNow));
        QByteArray numberStart = text;
        const qsizetype start = after(fraction, "\"start\": \"");
        ASSERT_GT(start, 0);
        ASSERT_LT(start, to);
        numberStart[start + 9] = '1';
        EXPECT_FALSE(DocumentText::read(numberStart, kNow));
    }
    // Given up on right after the list, while its parts may still be read.
    QByteArray unknownKey = text;
    unknownKey[to + 7] = 'z';
    EXPECT_FALSE(DocumentText::read(unknownKey, kNow));
}

namespace {

// A long history, newest first, every entry ended but those at `open`.
QByteArray history(int count, const std::vector<int>& open)
{
    Generator g(11);
    Snapshot s;
    for (int i = 0; i < count; ++i) {
        Entry e = g.entry();
        e.end = e.start;
        s.entries.append(e);
    }
    std::stable_sort(s.entries.begin(), s.entries.end(),
                     [](const Entry& a, const Entry& b) { return a.start > b.start; });
    for (int i : open)
        s.entries[i].end.reset();
    s.tasks.append(g.task());
    return DocumentText::write(s);
}

// Where the `n`-th occurrence of `what` is in the top level's entries (not the archive's).
qsizetype inEntries(const QByteArray& text, const QByteArray& what, int n)
{
    qsizetype at = text.indexOf("\n    \"entries\"");
    for (int i = 0; i <= n; ++i)
        at = text.indexOf(what, at + 1);
    return at;
}

} // namespace

// A long history written newest first is read at the start only through its first entry
// without an end; the rest, read later, makes with it what reading the whole gives.
TEST(DocumentText, LeavesTheRestOfALongHistoryForLater)
{
    struct Case {
        const char* what;
        std::vector<int> open;
        qsizetype front;
    };
    const Case cases[] = {
        {"none running", {}, 0},
        {"the newest running", {0}, 1},
        {"a timer running under newer entries", {9000}, 9001},
        {"two without an end", {3, 10000}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray text = history(12000, c.open);
        std::unique_ptr<DocumentText::LaterEntries> later;
        std::optional<Snapshot> back = DocumentText::read(text, kNow, &later);
        ASSERT_TRUE(back);
        ASSERT_TRUE(later);
        EXPECT_EQ(back->entries.size(), c.front);
        later->start({});
        std::optional<QList<Entry>> rest = later->take();
        ASSERT_TRUE(rest);
        EXPECT_EQ(rest->size(), 12000 - c.front);
        back->entries += *rest;
        EXPECT_EQ(general(*back), general(Snapshot::decodeGeneral(text, kNow)));
    }
}

// What cannot be looked through before it is read is read at once, as without a later part.
TEST(DocumentText, ReadsAHistoryAtOnceWhenItsRestCannotWait)
{
    const QByteArray text = history(12000, {});
    QByteArray outOfOrder = text;
    // Two neighbours' starts swapped, far down the list.
    const auto moment = [&](int n) {
        const qsizetype from = inEntries(text, "\"start\": \"", n) + 10;
        return std::pair(from, text.indexOf('"', from) - from);
    };
    const auto [a, aWidth] = moment(9000);
    const auto [b, bWidth] = moment(9001);
    outOfOrder.replace(b, bWidth, text.mid(a, aWidth));
    outOfOrder.replace(a, aWidth, text.mid(b, bWidth));
    QByteArray nullEnd = text;
    const qsizetype end = inEntries(text, "\"end\": ", 11000);
    nullEnd.replace(end + 7, text.indexOf('"', end + 8) + 1 - (end + 7), "null");
    const struct {
        const char* what;
        QByteArray text;
        bool direct;
    } cases[] = {
        {"a short history", history(4000, {}), true},
        {"not newest first", outOfOrder, true},
        {"an end of null", nullEnd, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<DocumentText::LaterEntries> later;
        const std::optional<Snapshot> back = DocumentText::read(c.text, kNow, &later);
        EXPECT_FALSE(later);
        EXPECT_EQ(back.has_value(), c.direct);
        if (back) EXPECT_EQ(general(*back), general(Snapshot::decodeGeneral(c.text, kNow)));
    }
}

// The rest is read as the whole would be: by the general reader when it is not plainly
// written, and not at all when the general reader refuses it too, as it refuses text that is
// not JSON.
TEST(DocumentText, ReadsTheRestAsTheWholeWouldBe)
{
    const QByteArray text = history(12000, {});
    const qsizetype title = inEntries(text, "\"title\": \"", 11000) + 10;
    QByteArray escaped = text;
    escaped.insert(title, "\\u0041");
    QByteArray damaged = text;
    damaged.insert(inEntries(text, "\"pausedTotal\": ", 11000) + 15, "1.2.");
    QByteArray unknownEscape = text;
    unknownEscape.insert(title, "\\x41");
    QByteArray controlByte = text;
    controlByte.insert(title, "\x01");
    for (const auto& [what, doc, decodes] :
         {std::tuple{"a \\u escape", escaped, true}, std::tuple{"damaged", damaged, false},
          std::tuple{"an unknown escape", unknownEscape, false},
          std::tuple{"a control byte", controlByte, false}}) {
        SCOPED_TRACE(what);
        std::unique_ptr<DocumentText::LaterEntries> later;
        std::optional<Snapshot> back = DocumentText::read(doc, kNow, &later);
        ASSERT_TRUE(back);
        ASSERT_TRUE(later);
        std::optional<QList<Entry>> rest = later->take();
        ASSERT_EQ(rest.has_value(), decodes);
        if (!rest) continue;
        back->entries += *rest;
        EXPECT_EQ(general(*back), general(Snapshot::decodeGeneral(doc, kNow)));
    }
}
