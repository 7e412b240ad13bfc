#include "model/Json.h"

#include <QJsonDocument>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using Json::Coder;
using Json::DateForm;

// Text dates and a fixed now, so a task read without created gets exactly this moment, as the
// JsonTask test checks.
const Coder kCoder{DateForm::Iso8601, Moment(1733875200.0)}; // 2024-12-11T00:00:00Z
// Both ids are in upper case, the form the encoder writes, so encoded ids can be compared with
// them directly.
const QString kId = QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF");
const QString kId2 = QStringLiteral("0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9");

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros return from the function and so
// only work in void functions. On a parse error the test still fails and an empty object is
// returned.
QJsonObject parseObject(const char* json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(json), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json;
    return doc.object();
}

// QJsonObject keeps its keys sorted, so the compact text lists them alphabetically; that is why
// the expected strings below are not in field order.
std::string compact(const QJsonObject& o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

// Turns one of the fixed id texts into a QUuid through the strict parser; every call here passes
// kId or kId2.
QUuid uuid(const QString& s)
{
    return *tav::Uuid::parse(s);
}

} // namespace

// ---- moments ----

TEST(JsonMoment, WritesWholeSecondsInUtc)
{
    struct Case {
        double secs;
        const char* text;
    };
    const Case cases[] = {
        {0, "1970-01-01T00:00:00Z"},
        {1733875200.0, "2024-12-11T00:00:00Z"},
        {1733875200.999, "2024-12-11T00:00:00Z"}, // fraction dropped
        {-0.5, "1969-12-31T23:59:59Z"},           // the whole second at or before
        {951782400.0, "2000-02-29T00:00:00Z"},
        {-62135596800.0, "0001-01-01T00:00:00Z"},
        {253402300799.0, "9999-12-31T23:59:59Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each row is checked three ways: through the plain UTC writer, through encodeMoment in
        // text form, and by reading the text back.
        EXPECT_EQ(Json::iso8601(Moment(c.secs)).toStdString(), c.text);
        EXPECT_EQ(Json::encodeMoment(Moment(c.secs), DateForm::Iso8601).toString().toStdString(),
                  c.text);
        const std::optional<Moment> back = Json::parseIso8601(QString::fromLatin1(c.text));
        ASSERT_TRUE(back);
        // Reading back gives the whole second at or below the input: 1733875200.999 comes back as
        // 1733875200 and -0.5 as -1, because the writer drops the fraction downward.
        EXPECT_EQ(back->secs, std::floor(c.secs));
    }
}

TEST(JsonMoment, ReadsOnlyTheInternetDateTimeForm)
{
    struct Case {
        const char* text;
        std::optional<double> secs;
    };
    // Offsets are subtracted to reach UTC, so 01:30 at +01:30 and 19:00 on the day before at
    // -05:00 both land on 1733875200. Anything outside the strict form is refused: fractions, a
    // missing zone, a lower-case t or z, a space separator, an offset without a colon, fields out
    // of range, a leading sign and non-ASCII digits.
    const Case cases[] = {
        {"2024-12-11T00:00:00Z", 1733875200.0},
        {"2024-12-11T01:30:00+01:30", 1733875200.0},
        {"2024-12-10T19:00:00-05:00", 1733875200.0},
        {"2024-12-11T00:00:00-00:00", 1733875200.0},
        {"2024-02-29T12:00:00Z", 1709208000.0},
        {"2024-12-11T00:00:00.5Z", std::nullopt}, // fractions
        {"2024-12-11T00:00:00", std::nullopt},    // no zone
        {"2024-12-11 00:00:00Z", std::nullopt},
        {"2024-12-11t00:00:00Z", std::nullopt},
        {"2024-12-11T00:00:00z", std::nullopt},
        {"2024-12-11T00:00:00+0100", std::nullopt},
        {"2024-12-11", std::nullopt},
        {"2023-02-29T00:00:00Z", std::nullopt}, // not a leap year
        {"2024-13-01T00:00:00Z", std::nullopt},
        {"2024-00-10T00:00:00Z", std::nullopt},
        {"2024-12-32T00:00:00Z", std::nullopt},
        {"2024-12-11T24:00:00Z", std::nullopt},
        {"2024-12-11T23:60:00Z", std::nullopt},
        {"2024-12-11T23:59:60Z", std::nullopt},
        {"2024-12-11T00:00:00+24:00", std::nullopt},
        {"+2024-12-11T00:00:00Z", std::nullopt},
        {"2024-1２-11T00:00:00Z", std::nullopt}, // a full-width digit
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<Moment> m = Json::parseIso8601(QString::fromUtf8(c.text));
        // Presence is compared first, so a case that fails here stops before an empty optional is
        // read through m-> or *c.secs.
        ASSERT_EQ(m.has_value(), c.secs.has_value());
        if (m) {
            EXPECT_EQ(m->secs, *c.secs);
        }
    }
}

TEST(JsonMoment, NumberIsNotADateInTheTextForm)
{
    // In the text form a JSON number is not a moment, even though it holds the right seconds, and
    // an undefined value is refused too.
    EXPECT_THROW(Json::decodeMoment(QJsonValue(1733875200.0), DateForm::Iso8601),
                 Json::DecodeError);
    EXPECT_THROW(Json::decodeMoment(QJsonValue(), DateForm::Iso8601), Json::DecodeError);
}

TEST(JsonMoment, ReferenceSecondsKeepFractions)
{
    const Moment m(1733875200.25);
    // The reference form writes a plain number: the seconds minus 978307200, here 1733875200.25 -
    // 978307200 = 755568000.25. It keeps the quarter second that the text form would drop, and it
    // refuses a date text.
    const QJsonValue v = Json::encodeMoment(m, DateForm::ReferenceSeconds);
    ASSERT_TRUE(v.isDouble());
    EXPECT_DOUBLE_EQ(v.toDouble(), 1733875200.25 - 978307200.0);
    EXPECT_EQ(Json::decodeMoment(v, DateForm::ReferenceSeconds), m);
    EXPECT_THROW(Json::decodeMoment(QJsonValue(QStringLiteral("2024-12-11T00:00:00Z")),
                                    DateForm::ReferenceSeconds),
                 Json::DecodeError);
}

// Every moment the reader takes can be written: a date text with an offset reaches up to a day
// beyond the years 0000 to 9999, and those moments are written with an offset that brings
// them back within the years. One second further the writer refuses, and nothing reads as it.
TEST(JsonMoment, WhatIsReadCanBeWrittenAtTheEdgesOfTheYears)
{
    struct Case {
        const char* read;    // a text the reader takes
        const char* written; // the text written for its moment
    };
    // The written offset may differ from the one read as long as the moment is the same. 20:00 at
    // -23:59 comes back as 23:59 at -20:00, and both are 19:59 UTC on the next day. In the same
    // way, 05:00 at +06:00 comes back as 00:00 at +01:00.
    const Case cases[] = {
        {"9999-12-31T23:59:59Z", "9999-12-31T23:59:59Z"},
        {"9999-12-31T23:59:59-00:00", "9999-12-31T23:59:59Z"},
        {"9999-12-31T23:59:00-00:01", "9999-12-31T23:59:00-00:01"},
        {"9999-12-31T23:59:59-00:01", "9999-12-31T23:59:59-00:01"},
        {"9999-12-31T23:59:59-05:00", "9999-12-31T23:59:59-05:00"},
        {"9999-12-31T20:00:00-23:59", "9999-12-31T23:59:00-20:00"},
        {"9999-12-31T23:59:59-23:59", "9999-12-31T23:59:59-23:59"},
        {"0000-01-01T00:00:00Z", "0000-01-01T00:00:00Z"},
        {"0000-01-01T00:00:00+00:01", "0000-01-01T00:00:00+00:01"},
        {"0000-01-01T00:00:30+00:01", "0000-01-01T00:00:30+00:01"},
        {"0000-01-01T05:00:00+06:00", "0000-01-01T00:00:00+01:00"},
        {"0000-01-01T00:00:00+05:30", "0000-01-01T00:00:00+05:30"},
        {"0000-01-01T00:00:00+23:59", "0000-01-01T00:00:00+23:59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.read);
        const std::optional<Moment> m = Json::parseIso8601(QString::fromLatin1(c.read));
        ASSERT_TRUE(m);
        // Each moment must write the expected text, storedIso8601 must give the same text as
        // encodeMoment, and that text must read back to the same moment.
        const QString text = Json::encodeMoment(*m, DateForm::Iso8601).toString();
        EXPECT_EQ(text.toStdString(), c.written);
        EXPECT_EQ(Json::storedIso8601(*m), text);
        EXPECT_EQ(Json::parseIso8601(text), m);
    }
    // The widest reach of an offset, and one second beyond it.
    const double last = Json::parseIso8601(QStringLiteral("9999-12-31T23:59:59-23:59"))->secs;
    const double first = Json::parseIso8601(QStringLiteral("0000-01-01T00:00:00+23:59"))->secs;
    // -23:59 is 1439 minutes, so the last readable moment is 1439 * 60 = 86340 seconds past
    // 253402300799, the last second the UTC form writes. The first readable moment lies the same
    // distance before -62167219200.
    EXPECT_EQ(last, 253402300799.0 + 1439 * 60);
    EXPECT_EQ(first, -62167219200.0 - 1439 * 60);
    // One second past either end, and 1.5 seconds past the last, have no text: storedIso8601
    // returns a null string and encodeMoment throws rather than writing anything.
    for (double secs : {last + 1, first - 1, last + 1.5}) {
        SCOPED_TRACE(secs);
        EXPECT_TRUE(Json::storedIso8601(Moment(secs)).isNull());
        EXPECT_THROW(Json::encodeMoment(Moment(secs), DateForm::Iso8601), Json::EncodeError);
    }
}

TEST(JsonMoment, UnwritableMomentsAreEncodeErrors)
{
    const double inf = std::numeric_limits<double>::infinity();
    // The UTC form holds the years 0000 to 9999 only; the stored form reaches a day further.
    for (double secs : {253402300800.0, -62167219201.0}) {
        SCOPED_TRACE(secs);
        EXPECT_TRUE(Json::iso8601(Moment(secs)).isNull());
    }
    // The last two finite values are a full 86400 seconds beyond those, past any offset, so every
    // writer refuses them, as it does infinities, NaN and 1e300.
    for (double secs : {inf, -inf, std::nan(""), 253402387200.0, -62167305601.0, 1e300}) {
        SCOPED_TRACE(secs);
        EXPECT_TRUE(Json::iso8601(Moment(secs)).isNull());
        EXPECT_TRUE(Json::storedIso8601(Moment(secs)).isNull());
        EXPECT_THROW(Json::encodeMoment(Moment(secs), DateForm::Iso8601), Json::EncodeError);
    }
    // Reference seconds are a plain number with no year limit, yet infinity is still refused.
    EXPECT_THROW(Json::encodeMoment(Moment(inf), DateForm::ReferenceSeconds), Json::EncodeError);
}

// ---- defaults, optional keys and errors, as a table over the record types ----

namespace {

// One tag per record type that the table covers, so rows for different types fit in one array.
enum class Kind { Project, Entry, Task, Note, Pin, Expense, Deleted, Box, ArchivedEntry };

// One row: a readable name for the test, the record type, the JSON text, and whether decoding must
// succeed.
struct DecodeCase {
    const char* name;
    Kind kind;
    const char* json;
    bool ok;
};

// Decodes into the type that kind names and discards the record; the caller only looks at whether
// it throws.
void decodeAs(Kind kind, const QJsonValue& v)
{
    switch (kind) {
    case Kind::Project:
        Json::decode<Project>(v, kCoder);
        break;
    case Kind::Entry:
        Json::decode<Entry>(v, kCoder);
        break;
    case Kind::Task:
        Json::decode<TodoTask>(v, kCoder);
        break;
    case Kind::Note:
        Json::decode<Note>(v, kCoder);
        break;
    case Kind::Pin:
        Json::decode<PinnedTask>(v, kCoder);
        break;
    case Kind::Expense:
        Json::decode<Expense>(v, kCoder);
        break;
    case Kind::Deleted:
        Json::decode<DeletedProject>(v, kCoder);
        break;
    case Kind::Box:
        Json::decode<ArchiveBox>(v, kCoder);
        break;
    case Kind::ArchivedEntry:
        Json::decode<ArchiveItem<Entry>>(v, kCoder);
        break;
    }
}

// Adjacent string literals join at compile time, so each row below splices these fragments into
// one JSON object text. DATE carries its own quotes.
#define ID "\"id\":\"6F9619FF-8B86-D011-B42D-00C04FC964FF\""
#define PID "\"projectID\":\"0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9\""
#define DATE "\"2024-12-11T09:00:00Z\""

// Rows cover missing required keys, wrong JSON types, null on optional keys, fractional or
// oversized whole numbers, malformed ids, and errors nested inside a larger record. Required keys
// such as color, title and amount refuse null, while optional ones such as rate, note, done and
// projectID read null as absent. Keys that no field reads, including ones that differ only in
// case, are ignored.
const DecodeCase kDecodeCases[] = {
    // Project
    {"project minimal", Kind::Project, "{" ID ",\"name\":\"A\",\"color\":\"red\"}", true},
    {"project without color", Kind::Project, "{" ID ",\"name\":\"A\"}", false},
    {"project color null", Kind::Project, "{" ID ",\"name\":\"A\",\"color\":null}", false},
    {"project color number", Kind::Project, "{" ID ",\"name\":\"A\",\"color\":3}", false},
    {"project rate text", Kind::Project,
     "{" ID ",\"name\":\"A\",\"color\":\"red\",\"rate\":\"12\"}", false},
    {"project rate null", Kind::Project, "{" ID ",\"name\":\"A\",\"color\":\"red\",\"rate\":null}",
     true},
    {"project archivedAt number", Kind::Project,
     "{" ID ",\"name\":\"A\",\"color\":\"red\",\"archivedAt\":0}", false},
    {"project id braces", Kind::Project,
     "{\"id\":\"{6F9619FF-8B86-D011-B42D-00C04FC964FF}\",\"name\":\"A\",\"color\":\"red\"}", false},
    {"project id lower case", Kind::Project,
     "{\"id\":\"6f9619ff-8b86-d011-b42d-00c04fc964ff\",\"name\":\"A\",\"color\":\"red\"}", true},
    {"project not an object", Kind::Project, "[]", false},
    // Entry
    {"entry minimal", Kind::Entry, "{" ID ",\"title\":\"t\",\"start\":" DATE "}", true},
    {"entry without start", Kind::Entry, "{" ID ",\"title\":\"t\"}", false},
    {"entry start number", Kind::Entry, "{" ID ",\"title\":\"t\",\"start\":1733875200}", false},
    {"entry start with fraction", Kind::Entry,
     "{" ID ",\"title\":\"t\",\"start\":\"2024-12-11T09:00:00.250Z\"}", false},
    {"entry title null", Kind::Entry, "{" ID ",\"title\":null,\"start\":" DATE "}", false},
    {"entry id missing", Kind::Entry, "{\"title\":\"t\",\"start\":" DATE "}", false},
    {"entry projectID not a uuid", Kind::Entry,
     "{" ID ",\"title\":\"t\",\"start\":" DATE ",\"projectID\":\"none\"}", false},
    {"entry emoji number", Kind::Entry, "{" ID ",\"title\":\"t\",\"start\":" DATE ",\"emoji\":5}",
     false},
    {"entry note null", Kind::Entry,
     "{" ID ",\"title\":\"t\",\"start\":" DATE ",\"note\":null,\"pausedTotal\":null}", true},
    {"entry pausedTotal text", Kind::Entry,
     "{" ID ",\"title\":\"t\",\"start\":" DATE ",\"pausedTotal\":\"0\"}", false},
    {"entry unknown keys", Kind::Entry,
     "{" ID ",\"title\":\"t\",\"start\":" DATE ",\"colour\":1,\"Note\":[]}", true},
    // TodoTask
    {"task minimal", Kind::Task, "{" ID ",\"title\":\"t\"}", true},
    {"task done null", Kind::Task, "{" ID ",\"title\":\"t\",\"done\":null}", true},
    {"task done number", Kind::Task, "{" ID ",\"title\":\"t\",\"done\":1}", false},
    {"task priority text", Kind::Task, "{" ID ",\"title\":\"t\",\"priority\":\"2\"}", false},
    {"task priority 2.0", Kind::Task, "{" ID ",\"title\":\"t\",\"priority\":2.0}", true},
    {"task priority 2.5", Kind::Task, "{" ID ",\"title\":\"t\",\"priority\":2.5}", false},
    {"task priority too big", Kind::Task, "{" ID ",\"title\":\"t\",\"priority\":4294967296}",
     false},
    {"task dueMinutes fraction", Kind::Task, "{" ID ",\"title\":\"t\",\"dueMinutes\":1e-3}", false},
    {"task created null", Kind::Task, "{" ID ",\"title\":\"t\",\"created\":null}", true},
    {"task created bad", Kind::Task, "{" ID ",\"title\":\"t\",\"created\":\"yesterday\"}", false},
    {"task rank bool", Kind::Task, "{" ID ",\"title\":\"t\",\"rank\":true}", false},
    // Note: all four keys required
    {"note whole", Kind::Note, "{" ID ",\"text\":\"x\",\"created\":" DATE ",\"updated\":" DATE "}",
     true},
    {"note without updated", Kind::Note, "{" ID ",\"text\":\"x\",\"created\":" DATE "}", false},
    // PinnedTask
    {"pin minimal", Kind::Pin, "{" ID ",\"title\":\"t\"}", true},
    {"pin projectID null", Kind::Pin, "{" ID ",\"title\":\"t\",\"projectID\":null}", true},
    {"pin projectID number", Kind::Pin, "{" ID ",\"title\":\"t\",\"projectID\":1}", false},
    // Expense: all five required
    {"expense whole", Kind::Expense,
     "{" ID "," PID ",\"title\":\"t\",\"amount\":12.5,\"date\":" DATE "}", true},
    {"expense without projectID", Kind::Expense,
     "{" ID ",\"title\":\"t\",\"amount\":12.5,\"date\":" DATE "}", false},
    {"expense amount null", Kind::Expense,
     "{" ID "," PID ",\"title\":\"t\",\"amount\":null,\"date\":" DATE "}", false},
    // DeletedProject: all five required
    {"deleted project whole", Kind::Deleted,
     "{\"project\":{" ID ",\"name\":\"A\",\"color\":\"red\"},\"deletedAt\":" DATE
     ",\"entryIDs\":[],\"taskIDs\":[],\"pinIDs\":[]}",
     true},
    {"deleted project without pinIDs", Kind::Deleted,
     "{\"project\":{" ID ",\"name\":\"A\",\"color\":\"red\"},\"deletedAt\":" DATE
     ",\"entryIDs\":[],\"taskIDs\":[]}",
     false},
    {"deleted project bad id in set", Kind::Deleted,
     "{\"project\":{" ID ",\"name\":\"A\",\"color\":\"red\"},\"deletedAt\":" DATE
     ",\"entryIDs\":[\"x\"],\"taskIDs\":[],\"pinIDs\":[]}",
     false},
    {"deleted project damaged project", Kind::Deleted,
     "{\"project\":{" ID ",\"name\":\"A\"},\"deletedAt\":" DATE
     ",\"entryIDs\":[],\"taskIDs\":[],\"pinIDs\":[]}",
     false},
    // ArchiveBox and items
    {"box empty", Kind::Box, "{}", true},
    {"box lists null", Kind::Box,
     "{\"entries\":null,\"tasks\":null,\"notes\":null,\"projects\":null,\"expenses\":null}", true},
    {"box list is an object", Kind::Box, "{\"notes\":{}}", false},
    {"box with a damaged task", Kind::Box,
     "{\"tasks\":[{\"item\":{" ID ",\"title\":\"t\",\"priority\":\"high\"},\"deletedAt\":" DATE
     "}]}",
     false},
    {"archived entry", Kind::ArchivedEntry,
     "{\"item\":{" ID ",\"title\":\"t\",\"start\":" DATE "},\"deletedAt\":" DATE "}", true},
    {"archived entry without deletedAt", Kind::ArchivedEntry,
     "{\"item\":{" ID ",\"title\":\"t\",\"start\":" DATE "}}", false},
};

// gtest calls PrintTo to show a parameter in failure output, so a failing row prints its name
// rather than the raw bytes of the struct.
void PrintTo(const DecodeCase& c, std::ostream* os)
{
    *os << c.name;
}

// An empty fixture; TEST_P reads the row through GetParam.
class JsonDecode : public ::testing::TestWithParam<DecodeCase> {};

} // namespace

TEST_P(JsonDecode, AcceptsOrRefuses)
{
    const DecodeCase& c = GetParam();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(c.json), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << c.json;
    // Only the not-an-object row parses to an array. doc.object() would give an empty object for
    // it, so the array is wrapped instead, and the decoder sees an array.
    const QJsonValue v = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
    if (c.ok) {
        EXPECT_NO_THROW(decodeAs(c.kind, v));
    } else {
        EXPECT_THROW(decodeAs(c.kind, v), Json::DecodeError);
    }
}

// Test names may hold only letters, digits and underscores, so the lambda replaces every other
// character: "project id braces" becomes project_id_braces. Row names must therefore stay unique
// after that replacement.
INSTANTIATE_TEST_SUITE_P(Records, JsonDecode, ::testing::ValuesIn(kDecodeCases),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST(JsonEntry, MissingNoteAndPausedTotalAreWrittenBack)
{
    // A minimal entry reads note as empty and pausedTotal as zero. The encoder then writes both
    // keys, while absent optional fields stay out of the output.
    const Entry e =
        Json::decode<Entry>(parseObject("{" ID ",\"title\":\"t\",\"start\":" DATE "}"), kCoder);
    EXPECT_EQ(e.note, QString());
    EXPECT_EQ(e.pausedTotal, 0);
    EXPECT_FALSE(e.projectID || e.end || e.planned || e.emoji || e.pausedAt);
    EXPECT_EQ(compact(Json::encode(e, kCoder)),
              "{\"id\":\"6F9619FF-8B86-D011-B42D-00C04FC964FF\",\"note\":\"\",\"pausedTotal\":0,"
              "\"start\":\"2024-12-11T09:00:00Z\",\"title\":\"t\"}");
}

TEST(JsonTask, BareTaskTakesTheDefaultsAndTheMomentOfReading)
{
    // done: null reads as false. created is absent, so it takes kCoder.now, and encoding writes it
    // back as text along with every default.
    const TodoTask t =
        Json::decode<TodoTask>(parseObject("{" ID ",\"title\":\"t\",\"done\":null}"), kCoder);
    EXPECT_FALSE(t.done);
    EXPECT_FALSE(t.inProgress);
    EXPECT_EQ(t.priority, 0);
    EXPECT_FALSE(t.projectID || t.emoji || t.due || t.dueMinutes || t.dueReminded || t.rank);
    EXPECT_EQ(t.created, kCoder.now);
    EXPECT_EQ(compact(Json::encode(t, kCoder)),
              "{\"created\":\"2024-12-11T00:00:00Z\",\"done\":false,"
              "\"id\":\"6F9619FF-8B86-D011-B42D-00C04FC964FF\",\"inProgress\":false,"
              "\"priority\":0,\"title\":\"t\"}");
    // 2.0 and -0 count as whole numbers, and -0 gives dueMinutes 0.
    const TodoTask two = Json::decode<TodoTask>(
        parseObject("{" ID ",\"title\":\"t\",\"priority\":2.0,\"dueMinutes\":-0}"), kCoder);
    EXPECT_EQ(two.priority, 2);
    EXPECT_EQ(two.dueMinutes, 0);
}

TEST(JsonArchive, EmptyBoxWritesFiveEmptyArrays)
{
    // An empty object decodes to a box with five empty lists, and encoding writes every list as an
    // empty array rather than leaving its key out.
    const ArchiveBox box = Json::decode<ArchiveBox>(QJsonObject(), kCoder);
    EXPECT_TRUE(box.entries.isEmpty() && box.tasks.isEmpty() && box.notes.isEmpty() &&
                box.projects.isEmpty() && box.expenses.isEmpty());
    EXPECT_EQ(compact(Json::encode(box, kCoder)),
              "{\"entries\":[],\"expenses\":[],\"notes\":[],\"projects\":[],\"tasks\":[]}");
}

TEST(JsonArchive, DeletedProjectSetsCollapseDuplicates)
{
    // The two entry ids differ only in case and parse to the same uuid, so the set keeps one.
    // d.id() gives the nested project's id, and each set encodes as an array in upper case.
    const DeletedProject d = Json::decode<DeletedProject>(
        parseObject("{\"project\":{" ID ",\"name\":\"A\",\"color\":\"red\"},\"deletedAt\":" DATE
                    ",\"entryIDs\":[\"0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9\","
                    "\"0a1b2c3d-4e5f-4061-8293-a4b5c6d7e8f9\"],\"taskIDs\":[],\"pinIDs\":[]}"),
        kCoder);
    EXPECT_EQ(d.entryIDs, QSet<QUuid>{uuid(kId2)});
    EXPECT_EQ(d.id(), uuid(kId));
    const QJsonObject back = Json::encode(d, kCoder);
    EXPECT_EQ(back.value(QStringLiteral("entryIDs")).toArray(), QJsonArray{kId2});
    EXPECT_EQ(back.value(QStringLiteral("taskIDs")).toArray(), QJsonArray());
    EXPECT_EQ(back.value(QStringLiteral("pinIDs")).toArray(), QJsonArray());
}

TEST(JsonProject, ColourTextIsKeptUnchanged)
{
    // Any colour text, whether a name, mixed case, a five-digit hex or empty, is kept in rawValue
    // and written back exactly as read.
    for (const char* raw : {"navy", "Blue", "#a1b2c3", "#12345", ""}) {
        SCOPED_TRACE(raw);
        const QString json =
            QStringLiteral("{" ID ",\"name\":\"A\",\"color\":\"%1\"}").arg(QLatin1String(raw));
        const Project p =
            Json::decode<Project>(QJsonDocument::fromJson(json.toUtf8()).object(), kCoder);
        EXPECT_EQ(p.color.rawValue, QString::fromLatin1(raw));
        EXPECT_EQ(Json::encode(p, kCoder).value(QStringLiteral("color")).toString(),
                  QString::fromLatin1(raw));
    }
    EXPECT_FALSE(ProjectColor(QStringLiteral("navy")).isCustom());
}

TEST(JsonRoundTrip, FullRecordsComeBackEqual)
{
    // The records set every optional field and use non-ASCII text, quotes and line breaks, an
    // explicitly empty emoji, a negative created moment and tiny or fractional numbers, all of
    // which must survive.
    const Project project{
        .id = uuid(kId),
        .name = QStringLiteral("Клиент"),
        .color = ProjectColor(QStringLiteral("#A1B2C3")),
        .emoji = QStringLiteral("🚀"),
        .rate = 12.5,
        .fixedPrice = 0.1,
        .archivedAt = Moment(1733875200.0),
    };
    const Entry entry{
        .id = uuid(kId2),
        .title = QStringLiteral("Созвон \"A\"\n"),
        .projectID = uuid(kId),
        .start = Moment(1733875200.0),
        .end = Moment(1733878800.0),
        .note = QStringLiteral("note"),
        .planned = 1500.75,
        .emoji = QStringLiteral("☕"),
        .pausedAt = Moment(1733876000.0),
        .pausedTotal = 1e-7,
    };
    const TodoTask task{
        .id = uuid(kId),
        .title = QStringLiteral("t"),
        .projectID = uuid(kId2),
        .done = true,
        .created = Moment(-86400.0),
        .priority = 3,
        .emoji = QString(),
        .due = Moment(1733871600.0),
        .dueMinutes = 600,
        .dueReminded = Moment(1733907600.0),
        .rank = -2.5,
        .inProgress = true,
    };
    const Note note{uuid(kId), QStringLiteral("a\r\nb"), Moment(1.0), Moment(2.0)};
    const PinnedTask pin{uuid(kId), QStringLiteral("p"), uuid(kId2), QStringLiteral("x")};
    const Expense expense{uuid(kId), uuid(kId2), QStringLiteral("e"), 99.99, Moment(5.0)};

    // Every moment here is a whole second, so the text form loses nothing and both date forms must
    // give back equal records.
    for (DateForm form : {DateForm::Iso8601, DateForm::ReferenceSeconds}) {
        SCOPED_TRACE(int(form));
        const Coder c{form, Moment(0.0)};
        // Encodes with the same coder, goes through JSON text and parses again, so anything lost
        // in text serialization also shows. The record type comes from the argument.
        auto through = [&c](const auto& record) {
            using T = std::decay_t<decltype(record)>;
            const QByteArray text = QJsonDocument(Json::encode(record, c)).toJson();
            return Json::decode<T>(QJsonDocument::fromJson(text).object(), c);
        };
        EXPECT_EQ(through(project), project);
        EXPECT_EQ(through(entry), entry);
        EXPECT_EQ(through(task), task);
        EXPECT_EQ(through(note), note);
        EXPECT_EQ(through(pin), pin);
        EXPECT_EQ(through(expense), expense);

        ArchiveBox box;
        box.entries.append({entry, Moment(10.0)});
        box.tasks.append({task, Moment(11.0)});
        box.notes.append({note, Moment(12.0)});
        box.expenses.append({expense, Moment(13.0)});
        // The braces fill the deleted project's fields in declaration order; the checks below
        // expect the empty set in taskIDs and the two-id set in pinIDs.
        box.projects.append({project, Moment(14.0), {uuid(kId2)}, {}, {uuid(kId), uuid(kId2)}});
        const QByteArray text = QJsonDocument(Json::encode(box, c)).toJson();
        const ArchiveBox back = Json::decode<ArchiveBox>(QJsonDocument::fromJson(text).object(), c);
        ASSERT_EQ(back.entries.size(), 1);
        EXPECT_EQ(back.entries[0].item, entry);
        EXPECT_EQ(back.entries[0].deletedAt, Moment(10.0));
        EXPECT_EQ(back.tasks[0].item, task);
        EXPECT_EQ(back.notes[0].item, note);
        EXPECT_EQ(back.expenses[0].deletedAt, Moment(13.0));
        ASSERT_EQ(back.projects.size(), 1);
        EXPECT_EQ(back.projects[0].project, project);
        EXPECT_EQ(back.projects[0].pinIDs, (QSet<QUuid>{uuid(kId), uuid(kId2)}));
        EXPECT_TRUE(back.projects[0].taskIDs.isEmpty());
    }
}

TEST(JsonRoundTrip, FractionsOfASecondAreDroppedInTheTextForm)
{
    // With kCoder's text form, 1733875200.75 is written as 1733875200 and 1733875260.5 as
    // 1733875260, so the decoded entry differs from the original.
    Entry e;
    e.start = Moment(1733875200.75);
    e.end = Moment(1733875260.5);
    const Entry back = Json::decode<Entry>(Json::encode(e, kCoder), kCoder);
    EXPECT_EQ(back.start, Moment(1733875200.0));
    EXPECT_EQ(back.end, Moment(1733875260.0));
    EXPECT_NE(back, e);
}

TEST(JsonEncode, UuidsAreWrittenInUpperCase)
{
    // Ids read in lower case are written in upper case, matching kId and kId2.
    const Entry e = Json::decode<Entry>(
        parseObject("{\"id\":\"6f9619ff-8b86-d011-b42d-00c04fc964ff\",\"title\":\"t\","
                    "\"start\":" DATE ",\"projectID\":\"0a1b2c3d-4e5f-4061-8293-a4b5c6d7e8f9\"}"),
        kCoder);
    const QJsonObject o = Json::encode(e, kCoder);
    EXPECT_EQ(o.value(QStringLiteral("id")).toString(), kId);
    EXPECT_EQ(o.value(QStringLiteral("projectID")).toString(), kId2);

    // Repeats with a fresh default id each time, so the encoder must match tav::Uuid::text for
    // many values, not just one.
    for (int i = 0; i < 100; ++i) {
        PinnedTask p;
        EXPECT_EQ(Json::encode(p, kCoder).value(QStringLiteral("id")).toString(),
                  tav::Uuid::text(p.id));
    }
}

TEST(JsonEncode, NonFiniteNumbersAreRefusedNotWrittenAsNull)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Entry entry;
    // Each non-finite number throws EncodeError instead of being written. The field is reset
    // before the next one is set, so every call carries only one bad value.
    entry.pausedTotal = nan;
    EXPECT_THROW(Json::encode(entry, kCoder), Json::EncodeError);
    entry.pausedTotal = 0;
    entry.planned = inf;
    EXPECT_THROW(Json::encode(entry, kCoder), Json::EncodeError);
    entry.planned.reset();
    entry.end = Moment(-inf);
    EXPECT_THROW(Json::encode(entry, kCoder), Json::EncodeError);

    Project project;
    project.rate = nan;
    EXPECT_THROW(Json::encode(project, kCoder), Json::EncodeError);
    project.rate.reset();
    project.fixedPrice = inf;
    EXPECT_THROW(Json::encode(project, kCoder), Json::EncodeError);

    TodoTask task;
    task.rank = inf;
    EXPECT_THROW(Json::encode(task, kCoder), Json::EncodeError);

    Expense expense;
    expense.amount = inf;
    EXPECT_THROW(Json::encode(expense, kCoder), Json::EncodeError);

    // Inside the archive the error reaches the caller as well.
    ArchiveBox box;
    // A bad expense inside an archive item still makes encoding the whole box throw.
    box.expenses.append({expense, Moment(0.0)});
    EXPECT_THROW(Json::encode(box, kCoder), Json::EncodeError);
}

TEST(JsonDecodeErrors, NonFiniteNumbersInAValueAreRefused)
{
    // A parsed document cannot hold them, but a value built in memory can.
    QJsonObject o = parseObject("{" ID ",\"title\":\"t\",\"start\":" DATE "}");
    // Inserting infinity directly bypasses the JSON parser, so the decoder's own check has to
    // refuse it.
    o.insert(QStringLiteral("pausedTotal"), std::numeric_limits<double>::infinity());
    EXPECT_THROW(Json::decode<Entry>(o, kCoder), Json::DecodeError);
}

TEST(JsonDecodeErrors, MessageNamesThePath)
{
    // The first task is valid, so the error comes from index 1. The message joins the keys and the
    // bracketed index with dots, followed by the reason.
    const QJsonObject o = parseObject(
        "{\"tasks\":[{\"item\":{" ID ",\"title\":\"t\"},\"deletedAt\":" DATE "},"
        "{\"item\":{" ID ",\"title\":\"t\",\"priority\":\"high\"},\"deletedAt\":" DATE "}]}");
    try {
        Json::decode<ArchiveBox>(o, kCoder);
        FAIL() << "no error";
    } catch (const Json::DecodeError& e) {
        EXPECT_STREQ(e.what(), "tasks.[1].item.priority: expected a whole number");
    }
}

TEST(JsonList, DecodesInOrderAndRefusesNonArrays)
{
    // Three pins are encoded in order. Decoding keeps that order, encoding the decoded list gives
    // the same array, and an object or an undefined value throws.
    QJsonArray array;
    for (int i = 0; i < 3; ++i) {
        PinnedTask p;
        p.title = QString::number(i);
        array.append(Json::encode(p, kCoder));
    }
    const QList<PinnedTask> pins = Json::decodeList<PinnedTask>(array, kCoder);
    ASSERT_EQ(pins.size(), 3);
    EXPECT_EQ(pins[2].title, QStringLiteral("2"));
    EXPECT_EQ(Json::encodeList(pins, kCoder), array);
    EXPECT_THROW(Json::decodeList<PinnedTask>(QJsonObject(), kCoder), Json::DecodeError);
    EXPECT_THROW(Json::decodeList<PinnedTask>(QJsonValue(), kCoder), Json::DecodeError);
}

TEST(Records, EqualityCoversEveryField)
{
    // Equality checks every field, and numbers compare by value, so -0.0 equals 0.0 while 1 does
    // not.
    Entry a;
    Entry b = a;
    EXPECT_EQ(a, b);
    b.pausedTotal = 1;
    EXPECT_NE(a, b);
    b = a;
    b.pausedTotal = -0.0;
    EXPECT_EQ(a, b); // numbers compare as numbers

    Project p;
    Project q = p;
    q.archivedAt = Moment(0.0);
    EXPECT_NE(p, q);

    // Default construction makes a new id each time, so two default entries differ in id, while
    // the copies above share theirs.
    EXPECT_NE(Entry().id, Entry().id); // a record made without an id gets a fresh one
}

TEST(JsonUuid, ReadsExactlyWhatTheStrictParserReads)
{
    // Each text is decoded as a PinnedTask id, and the result must agree with tav::Uuid::parse.
    // Where that parses, the id matches and is written back in upper case; where it does not,
    // decoding throws. The list mixes case, braces, missing or misplaced dashes, wrong lengths, a
    // non-hex letter, a full-width character, a leading space and an empty text.
    const char* texts[] = {
        "6F9619FF-8B86-D011-B42D-00C04FC964FF",
        "6f9619ff-8b86-d011-b42d-00c04fc964ff",
        "6f9619FF-8b86-D011-b42d-00C04fc964Ff",
        "00000000-0000-0000-0000-000000000000",
        "FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF",
        "{6F9619FF-8B86-D011-B42D-00C04FC964FF}",
        "6F9619FF8B86D011B42D00C04FC964FF",
        "6F9619FF-8B86-D011-B42D-00C04FC964F",
        "6F9619FF-8B86-D011-B42D-00C04FC964FFF",
        "6F9619FF-8B86-D011-B42D_00C04FC964FF",
        "6F9619F-F8B86-D011-B42D-00C04FC964FF",
        "6G9619FF-8B86-D011-B42D-00C04FC964FF",
        "6F9619FF-8B86-D011-B42D-00C04FC964Ｆ",
        " 6F9619FF-8B86-D011-B42D-00C04FC964F",
        "",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const QString s = QString::fromUtf8(text);
        QJsonObject o{{QStringLiteral("id"), s}, {QStringLiteral("title"), QStringLiteral("t")}};
        const std::optional<QUuid> strict = tav::Uuid::parse(s);
        if (strict) {
            EXPECT_EQ(Json::decode<PinnedTask>(o, kCoder).id, *strict);
            EXPECT_EQ(Json::encode(Json::decode<PinnedTask>(o, kCoder), kCoder)
                          .value(QStringLiteral("id"))
                          .toString(),
                      s.toUpper());
        } else {
            EXPECT_THROW(Json::decode<PinnedTask>(o, kCoder), Json::DecodeError);
        }
    }
}
