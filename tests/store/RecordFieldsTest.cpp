// Every field in the records' and the document's description is written and read by both
// codings: the general one through Qt's JSON values and the store's direct text coder. A field
// one of them missed would be lost on the next save without a word.
#include "model/RecordFields.h"
#include "model/Json.h"
#include "store/DocumentText.h"
#include "store/Snapshot.h"
#include "store/SnapshotFields.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using RecordFields::Described;

const Moment kNow(1767225600.0);
const Json::Coder kCoder{Json::DateForm::Iso8601, kNow};

template <RecordFields::Record R> R full(int seed);

// A value unlike a blank record's, different for every seed.
template <typename V> V sample(int seed)
{
    if constexpr (RecordFields::isOptional<V>)
        return sample<typename V::value_type>(seed);
    else if constexpr (std::is_same_v<V, QString>)
        return QStringLiteral("значение \"%1\"\n").arg(seed);
    else if constexpr (std::is_same_v<V, QUuid>)
        return QUuid(0xA0000000u + uint(seed), 1, 2, 3, 4, 5, 6, 7, 8, 9, 10);
    else if constexpr (std::is_same_v<V, Moment>)
        return Moment(1700000000.0 + 86461.0 * seed);
    else if constexpr (std::is_same_v<V, double>)
        return 12.25 + seed;
    else if constexpr (std::is_same_v<V, int>)
        return seed + 2;
    else if constexpr (std::is_same_v<V, qint64>)
        return qint64(seed) + 5000000000;
    else if constexpr (std::is_same_v<V, bool>)
        return true;
    else if constexpr (std::is_same_v<V, ProjectColor>)
        return ProjectColor(QStringLiteral("#1234%1").arg(seed % 100, 2, 10, QLatin1Char('0')));
    else if constexpr (std::is_same_v<V, QSet<QUuid>>)
        return QSet<QUuid>{sample<QUuid>(seed), sample<QUuid>(seed + 50)};
    else if constexpr (RecordFields::isList<V>)
        return V{full<typename V::value_type>(seed), full<typename V::value_type>(seed + 7)};
    else
        return full<V>(seed);
}

// A record with every described field set.
template <RecordFields::Record R> R full(int seed)
{
    R r = Described<R>::blank();
    int n = 0;
    RecordFields::forEachField<R>([&](const auto& f) {
        using M = typename std::decay_t<decltype(f)>::Member;
        r.*(f.member) = sample<M>(seed + ++n);
    });
    return r;
}

// The key of the first field in which a and b differ; empty when they are alike.
template <RecordFields::Record R> std::string difference(const R& a, const R& b);

template <typename V> bool alike(const V& a, const V& b)
{
    if constexpr (RecordFields::Record<V>) {
        return difference(a, b).empty();
    } else if constexpr (RecordFields::isList<V>) {
        if (a.size() != b.size()) return false;
        for (qsizetype i = 0; i < a.size(); ++i)
            if (!alike(a[i], b[i])) return false;
        return true;
    } else {
        return a == b;
    }
}

template <RecordFields::Record R> std::string difference(const R& a, const R& b)
{
    std::string found;
    RecordFields::forEachField<R>([&](const auto& f) {
        if (found.empty() && !alike(a.*(f.member), b.*(f.member))) found = std::string(f.name);
    });
    return found;
}

// Where a record of each kind sits in the document.
template <typename R> QList<R>& slot(Snapshot& s);
template <> QList<Project>& slot(Snapshot& s)
{
    return s.projects;
}
template <> QList<Entry>& slot(Snapshot& s)
{
    return s.entries;
}
template <> QList<TodoTask>& slot(Snapshot& s)
{
    return s.tasks;
}
template <> QList<Note>& slot(Snapshot& s)
{
    return s.notes;
}
template <> QList<PinnedTask>& slot(Snapshot& s)
{
    return s.pins;
}
template <> QList<Expense>& slot(Snapshot& s)
{
    return s.expenses;
}
template <> QList<ArchiveItem<Entry>>& slot(Snapshot& s)
{
    return s.archive.entries;
}
template <> QList<ArchiveItem<TodoTask>>& slot(Snapshot& s)
{
    return s.archive.tasks;
}
template <> QList<ArchiveItem<Note>>& slot(Snapshot& s)
{
    return s.archive.notes;
}
template <> QList<ArchiveItem<Expense>>& slot(Snapshot& s)
{
    return s.archive.expenses;
}
template <> QList<DeletedProject>& slot(Snapshot& s)
{
    return s.archive.projects;
}

// The record through the general coding, and through the direct coder inside a document
// (whose text must be the general coding's, byte for byte). Failures name the field.
template <typename R> void expectBothCodersKeep(const R& record)
{
    const QJsonObject json = Json::encode(record, kCoder);
    RecordFields::forEachField<R>([&](const auto& f) {
        using M = typename std::decay_t<decltype(f)>::Member;
        bool set = true;
        if constexpr (RecordFields::isOptional<M>) set = (record.*(f.member)).has_value();
        if (set) {
            EXPECT_TRUE(json.contains(QLatin1String(f.name.data(), qsizetype(f.name.size()))))
                << "the general coding leaves out " << f.name;
        }
    });
    EXPECT_EQ(difference(Json::decode<R>(json, kCoder), record), "") << "general coding";

    Snapshot document;
    slot<R>(document) = {record};
    const QByteArray text = DocumentText::write(document);
    EXPECT_EQ(text, document.encodeGeneral()) << "the two codings write different text";
    std::optional<Snapshot> read = DocumentText::read(text, kNow);
    ASSERT_TRUE(read) << "the direct coder does not read its own text";
    ASSERT_EQ(slot<R>(*read).size(), 1);
    EXPECT_EQ(difference(slot<R>(*read).first(), record), "") << "direct coder";
    Snapshot general = Snapshot::decodeGeneral(text, kNow);
    ASSERT_EQ(slot<R>(general).size(), 1);
    EXPECT_EQ(difference(slot<R>(general).first(), record), "") << "general reading";
}

template <typename R> class RecordFieldsTest : public ::testing::Test {
};
using Records = ::testing::Types<Project, Entry, TodoTask, Note, PinnedTask, Expense,
                                 ArchiveItem<Entry>, ArchiveItem<TodoTask>, ArchiveItem<Note>,
                                 ArchiveItem<Expense>, DeletedProject>;
TYPED_TEST_SUITE(RecordFieldsTest, Records);

TYPED_TEST(RecordFieldsTest, EachFieldAloneSurvivesBothCoders)
{
    using R = TypeParam;
    int index = 0;
    RecordFields::forEachField<R>([&](const auto& f) {
        SCOPED_TRACE(std::string(f.name));
        using M = typename std::decay_t<decltype(f)>::Member;
        R record = Described<R>::blank();
        record.*(f.member) = sample<M>(++index);
        ASSERT_FALSE(alike(record.*(f.member), Described<R>::blank().*(f.member)))
            << "the sample is the blank value";
        expectBothCodersKeep(record);
    });
    EXPECT_EQ(index, int(RecordFields::fieldCount<R>));
}

TYPED_TEST(RecordFieldsTest, ARecordWithEveryFieldSetSurvivesBothCoders)
{
    expectBothCodersKeep(full<TypeParam>(1));
}

TEST(RecordFields, TheArchiveWithEveryListFilledSurvivesBothCoders)
{
    Snapshot document;
    document.archive = full<ArchiveBox>(3);
    const QByteArray text = DocumentText::write(document);
    EXPECT_EQ(text, document.encodeGeneral());
    const std::optional<Snapshot> read = DocumentText::read(text, kNow);
    ASSERT_TRUE(read);
    EXPECT_EQ(difference(read->archive, document.archive), "");
    EXPECT_EQ(difference(Snapshot::decodeGeneral(text, kNow).archive, document.archive), "");
}

// A missing value of a defaulted field reads as the blank record's; a task's missing creation
// moment as the moment of reading; alike in both readers.
TEST(RecordFields, MissingDefaultedFieldsReadAlikeInBothReaders)
{
    const QByteArray text =
        R"({"version":1,"projects":[],"entries":[{"id":"11111111-1111-1111-1111-111111111111","title":"e","start":"2025-03-01T10:00:00Z"}],"tasks":[{"id":"22222222-2222-2222-2222-222222222222","title":"t"}]})";
    const std::optional<Snapshot> direct = DocumentText::read(text, kNow);
    ASSERT_TRUE(direct);
    const Snapshot general = Snapshot::decodeGeneral(text, kNow);
    for (const Snapshot* s : {&*direct, &general}) {
        ASSERT_EQ(s->tasks.size(), 1);
        EXPECT_EQ(s->tasks[0].created, kNow);
        EXPECT_FALSE(s->tasks[0].done);
        EXPECT_EQ(s->tasks[0].priority, 0);
        ASSERT_EQ(s->entries.size(), 1);
        EXPECT_EQ(s->entries[0].note, QString());
        EXPECT_EQ(s->entries[0].pausedTotal, 0);
    }
}

// The document's top level: each described key alone, written alike by both coders and read
// back by both readers; `version` is written as 1 whatever the document holds.
TEST(DocumentFields, EachKeyAloneSurvivesBothCoders)
{
    const Snapshot blank = Described<Snapshot>::blank();
    int index = 0;
    RecordFields::forEachField<Snapshot>([&](const auto& f) {
        SCOPED_TRACE(std::string(f.name));
        using M = typename std::decay_t<decltype(f)>::Member;
        Snapshot document = blank;
        document.*(f.member) = sample<M>(++index);
        ASSERT_FALSE(alike(document.*(f.member), blank.*(f.member)))
            << "the sample is the blank value";
        Snapshot expected = document;
        if (f.presence == RecordFields::Presence::Fixed) expected.*(f.member) = blank.*(f.member);

        const QByteArray text = DocumentText::write(document);
        EXPECT_EQ(text, document.encodeGeneral()) << "the two codings write different text";
        const QJsonObject json = QJsonDocument::fromJson(text).object();
        EXPECT_TRUE(json.contains(QLatin1String(f.name.data(), qsizetype(f.name.size()))))
            << "the text leaves out " << f.name;
        const std::optional<Snapshot> direct = DocumentText::read(text, kNow);
        ASSERT_TRUE(direct) << "the direct coder does not read its own text";
        EXPECT_EQ(difference(*direct, expected), "") << "direct coder";
        EXPECT_EQ(difference(Snapshot::decodeGeneral(text, kNow), expected), "")
            << "general reading";
    });
    EXPECT_EQ(index, int(RecordFields::fieldCount<Snapshot>));
}

// A member added to the document without a row in its description would never be saved.
TEST(DocumentFields, EveryMemberOfTheDocumentIsDescribed)
{
    Snapshot s;
    // Names every member: a member added to Snapshot stops this from compiling until it is
    // named here too.
    auto& [version, projects, entries, draftProjectID, draftDuration, tasks, notes, pins, archive,
           expenses, lockedBefore] = s;
    const std::vector<const void*> members{&version,       &projects, &entries,     &draftProjectID,
                                           &draftDuration, &tasks,    &notes,       &pins,
                                           &archive,       &expenses, &lockedBefore};
    std::set<const void*> described;
    RecordFields::forEachField<Snapshot>(
        [&](const auto& f) { described.insert(&(s.*(f.member))); });
    for (std::size_t i = 0; i < members.size(); ++i)
        EXPECT_TRUE(described.count(members[i])) << "member " << i << " is not described";
    EXPECT_EQ(described.size(), members.size());
}

// Required keys missing from a document make both readers refuse it; the others may be left out.
TEST(DocumentFields, BothReadersRequireTheSameKeys)
{
    RecordFields::forEachField<Snapshot>([&](const auto& f) {
        SCOPED_TRACE(std::string(f.name));
        QJsonObject json = QJsonDocument::fromJson(Snapshot().encodeGeneral()).object();
        json.remove(QLatin1String(f.name.data(), qsizetype(f.name.size())));
        const QByteArray text = QJsonDocument(json).toJson();
        const bool required = f.presence == RecordFields::Presence::Required ||
                              f.presence == RecordFields::Presence::Fixed;
        EXPECT_EQ(DocumentText::read(text, kNow).has_value(), !required);
        if (required)
            EXPECT_THROW(Snapshot::decodeGeneral(text, kNow), Json::DecodeError);
        else
            EXPECT_NO_THROW(Snapshot::decodeGeneral(text, kNow));
    });
}

} // namespace
