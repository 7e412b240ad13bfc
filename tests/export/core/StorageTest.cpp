// The last options and the templates in the settings: their JSON form, strict reading, and a
// template list that one damaged element does not empty.

#include "ExportFixture.h"

#include "export/core/ExportCoding.h"
#include "export/core/ExportStorage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace ExportFixture;

namespace {

// Each test gets its own temporary directory and settings file, so no stored value leaks from one
// test into another.
class Storage : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Declared after dir because members are built in declaration order, and dir must exist before
    // filePath() is called on it.
    Defaults settings{dir.filePath(QStringLiteral("settings.json"))};

    // Fractional reference seconds check that the round trip keeps sub-second precision.
    // includeExpenses is set so the optional field is written. One fixed id is given in lower case
    // and one is random.
    static ExportOptions sample()
    {
        ExportOptions o(Moment::fromReference(771000123.456789));
        o.customEnd = Moment::fromReference(772000000.25);
        o.roundMinutes = 30;
        o.client = ru("ООО «Ромашка»");
        o.projectIDs = {QUuid::fromString(QStringLiteral("a0b1c2d3-e4f5-4607-8899-aabbccddeeff")),
                        tav::Uuid::make()};
        o.includeExpenses = false;
        return o;
    }

    // Writes raw JSON past ExportStorage so tests can plant values it would never write. Any value
    // that is not an object is written as an array, which Qt's toArray() makes empty unless it
    // already is one.
    void storeLast(const QJsonValue& v)
    {
        Settings::set(settings, Settings::exportLast,
                      v.isObject() ? QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact)
                                   : QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    }

    // Reads the stored template array raw; text that does not parse gives an empty array.
    QJsonArray storedTemplates() const
    {
        return QJsonDocument::fromJson(Settings::get(settings, Settings::exportTemplates)).array();
    }
};

// Each stored value is read back through a second Defaults on the same path, so it must survive
// outside the instance that wrote it.
TEST_F(Storage, OptionsComeBackEqualDatesIncluded)
{
    EXPECT_EQ(ExportStorage::lastOptions(settings), std::nullopt);
    for (const ExportOptions& o : {ExportOptions(at(2025, 6, 1, 12, 0, 7) + 0.123), sample()}) {
        ExportStorage::setLastOptions(settings, o);
        EXPECT_EQ(ExportStorage::lastOptions(Defaults(settings.path())), o);
    }
}

// QJsonObject::keys() returns keys sorted, so the expected list is alphabetical and must match
// exactly: no extra or missing key.
TEST_F(Storage, TheJsonFormHasTheFieldNamesReferenceSecondsAndUpperCaseIds)
{
    ExportOptions o = sample();
    o.projectIDs = {QUuid::fromString(QStringLiteral("a0b1c2d3-e4f5-4607-8899-aabbccddeeff"))};
    ExportStorage::setLastOptions(settings, o);
    const QByteArray bytes = Settings::get(settings, Settings::exportLast);
    EXPECT_FALSE(bytes.contains('\n')); // compact
    const QJsonObject json = QJsonDocument::fromJson(bytes).object();
    EXPECT_EQ(json.keys(), texts({"client", "columns", "customEnd", "customStart", "format",
                                  "grouping", "includeExpenses", "includeNoProject", "preset",
                                  "projectIDs", "roundMinutes", "showLogo", "timeStyle", "title"}));
    // Dates are plain reference seconds as doubles, and exact equality holds because the double
    // passes through JSON unchanged.
    EXPECT_EQ(json.value(QStringLiteral("customStart")).toDouble(), 771000123.456789);
    EXPECT_EQ(json.value(QStringLiteral("customEnd")).toDouble(), 772000000.25);
    // Written in upper case although the id was given in lower case.
    EXPECT_EQ(json.value(QStringLiteral("projectIDs")).toArray(),
              QJsonArray{QStringLiteral("A0B1C2D3-E4F5-4607-8899-AABBCCDDEEFF")});
    EXPECT_EQ(json.value(QStringLiteral("columns")).toArray(),
              (QJsonArray{QStringLiteral("date"), QStringLiteral("task"), QStringLiteral("project"),
                          QStringLiteral("duration"), QStringLiteral("amount")}));
    EXPECT_EQ(json.value(QStringLiteral("roundMinutes")), QJsonValue(30));
    // A sample built from a moment keeps the default preset, written as "month".
    EXPECT_EQ(json.value(QStringLiteral("preset")), QJsonValue(QStringLiteral("month")));
    EXPECT_EQ(json.value(QStringLiteral("includeExpenses")), QJsonValue(false));

    // Left out while absent.
    o.includeExpenses.reset();
    ExportStorage::setLastOptions(settings, o);
    EXPECT_FALSE(QJsonDocument::fromJson(Settings::get(settings, Settings::exportLast))
                     .object()
                     .contains(QStringLiteral("includeExpenses")));
    // An absent includeExpenses reads back absent, so the options still compare equal.
    EXPECT_EQ(ExportStorage::lastOptions(settings), o);
}

// The reader accepts lower-case ids, skips a key it does not know, and reads a null
// includeExpenses as absent.
TEST_F(Storage, LowerCaseIdsAndUnknownKeysAreRead)
{
    QJsonObject json = *ExportCoding::encode(sample());
    json.insert(QStringLiteral("projectIDs"),
                QJsonArray{QStringLiteral("a0b1c2d3-e4f5-4607-8899-aabbccddeeff")});
    json.insert(QStringLiteral("later"), QStringLiteral("a key of a later version"));
    json.insert(QStringLiteral("includeExpenses"), QJsonValue::Null);
    storeLast(json);
    const std::optional<ExportOptions> read = ExportStorage::lastOptions(settings);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->projectIDs, QSet<QUuid>{QUuid::fromString(
                                    QStringLiteral("a0b1c2d3-e4f5-4607-8899-aabbccddeeff"))});
    EXPECT_EQ(read->includeExpenses, std::nullopt);
}

// Any key missing (but includeExpenses), of another type, or an unknown raw text: the whole
// object reads as absent, and the reader falls back to its defaults.
TEST_F(Storage, AnObjectThatCannotBeReadWholeIsAbsent)
{
    const QJsonObject good = *ExportCoding::encode(sample());
    QList<std::pair<QString, QJsonObject>> bad;
    // For every key but includeExpenses, one copy without it and one with null. includeExpenses is
    // skipped because missing or null is valid for it.
    for (const QString& key : good.keys()) {
        if (key == QLatin1String("includeExpenses")) continue;
        QJsonObject o = good;
        o.remove(key);
        bad.append({QStringLiteral("without ") + key, o});
        o.insert(key, QJsonValue::Null);
        bad.append({QStringLiteral("null ") + key, o});
    }
    // The value is wrapped in an array for the case name, since a QJsonDocument holds only an
    // object or an array.
    const auto with = [&](const char* key, const QJsonValue& v) {
        QJsonObject o = good;
        o.insert(QLatin1StringView(key), v);
        const QString name = QString::fromLatin1(key) + QStringLiteral(" ") +
                             QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson());
        return std::pair<QString, QJsonObject>{name, o};
    };
    // Each value has a wrong type, an unknown raw text or a non-integer: "PDF" differs only by
    // case, 7.5 is not whole, and "15" is a string.
    bad << with("preset", QStringLiteral("quarter")) << with("format", QStringLiteral("PDF"))
        << with("grouping", 1) << with("timeStyle", QStringLiteral(""))
        << with("columns", QJsonArray{QStringLiteral("date"), QStringLiteral("hours")})
        << with("columns", QStringLiteral("date")) << with("roundMinutes", 7.5)
        << with("roundMinutes", QStringLiteral("15")) << with("showLogo", 1)
        << with("includeNoProject", QStringLiteral("true")) << with("title", 3)
        << with("client", QJsonArray{}) << with("customStart", QStringLiteral("2025-01-01"))
        << with("projectIDs", QJsonArray{QStringLiteral("not-a-uuid")})
        << with("projectIDs", QJsonArray{1}) << with("includeExpenses", QStringLiteral("yes"));
    for (const auto& [name, json] : bad) {
        SCOPED_TRACE(name.toStdString());
        storeLast(json);
        EXPECT_EQ(ExportStorage::lastOptions(settings), std::nullopt);
    }
    // Text that does not parse, or parses to something other than an object, reads as absent.
    for (const char* text : {"", "{", "[]", "null", "\"text\""}) {
        SCOPED_TRACE(text);
        Settings::set(settings, Settings::exportLast, QByteArray(text));
        EXPECT_EQ(ExportStorage::lastOptions(settings), std::nullopt);
    }
    // A value of another kind than data.
    settings.set(Settings::exportLast.key(), QJsonValue(QStringLiteral("{}")));
    EXPECT_EQ(ExportStorage::lastOptions(settings), std::nullopt);
}

TEST_F(Storage, TemplatesComeBackInTheirOrder)
{
    EXPECT_TRUE(ExportStorage::templates(settings).isEmpty());
    const QList<ExportTemplate> list = {
        ExportTemplate{tav::Uuid::make(), ru("Клиенту"), sample()},
        ExportTemplate{tav::Uuid::make(), QStringLiteral("CSV"), ExportOptions(at(2025, 1, 2))}};
    // Each template is stored as an object with id, name and options; the id uses tav::Uuid's text
    // and the options use the same coding as the last options.
    ExportStorage::setTemplates(settings, list);
    EXPECT_EQ(ExportStorage::templates(Defaults(settings.path())), list);
    const QJsonObject first = storedTemplates().first().toObject();
    EXPECT_EQ(first.value(QStringLiteral("id")).toString(), tav::Uuid::text(list[0].id));
    EXPECT_EQ(first.value(QStringLiteral("name")).toString(), ru("Клиенту"));
    EXPECT_EQ(ExportCoding::decodeOptions(first.value(QStringLiteral("options"))), list[0].options);

    // Saving an empty list must also empty the stored array, not leave the old elements.
    ExportStorage::setTemplates(settings, {});
    EXPECT_TRUE(ExportStorage::templates(settings).isEmpty());
    EXPECT_TRUE(storedTemplates().isEmpty());
}

// One template that cannot be read (damaged, or from a later version with a preset this one
// does not know) hides only itself; saving the list again keeps it as it was stored, so a
// template is never lost by an edit of the others.
TEST_F(Storage, OneUnreadableTemplateNeverEmptiesTheList)
{
    const ExportTemplate a{tav::Uuid::make(), QStringLiteral("A"), sample()};
    const ExportTemplate b{tav::Uuid::make(), QStringLiteral("B"), ExportOptions(at(2025, 1, 2))};
    // A template that is valid except for a preset name this reader does not know.
    QJsonObject later = *ExportCoding::encode(
        ExportTemplate{tav::Uuid::make(), ru("Квартал"), ExportOptions(at(2025, 1, 3))});
    QJsonObject options = later.value(QStringLiteral("options")).toObject();
    options.insert(QStringLiteral("preset"), QStringLiteral("quarter"));
    later.insert(QStringLiteral("options"), options);
    // An array where a template object should be.
    const QJsonValue damaged = QJsonArray{1, 2};
    const QJsonArray stored{*ExportCoding::encode(a), later, *ExportCoding::encode(b), damaged};
    Settings::set(settings, Settings::exportTemplates,
                  QJsonDocument(stored).toJson(QJsonDocument::Compact));

    EXPECT_EQ(ExportStorage::templates(settings), (QList<ExportTemplate>{a, b}));

    // The user deletes "A" and saves "C": the two unreadable elements stay behind the list.
    const ExportTemplate c{tav::Uuid::make(), QStringLiteral("C"), ExportOptions(at(2025, 1, 4))};
    // Readable elements come only from the given list, so "A" is dropped, while the unreadable
    // elements keep their stored order after it.
    ExportStorage::setTemplates(settings, {b, c});
    EXPECT_EQ(storedTemplates(),
              (QJsonArray{*ExportCoding::encode(b), *ExportCoding::encode(c), later, damaged}));
    EXPECT_EQ(ExportStorage::templates(settings), (QList<ExportTemplate>{b, c}));
}

TEST_F(Storage, AListThatIsNoListReadsEmptyAndTheNextWriteReplacesIt)
{
    // An object where the template array should be reads as empty, and the next save replaces it
    // whole instead of adding to it.
    Settings::set(settings, Settings::exportTemplates, QByteArray("{\"id\":1}"));
    EXPECT_TRUE(ExportStorage::templates(settings).isEmpty());
    const ExportTemplate a{tav::Uuid::make(), QStringLiteral("A"), sample()};
    ExportStorage::setTemplates(settings, {a});
    EXPECT_EQ(storedTemplates(), QJsonArray{*ExportCoding::encode(a)});
}

TEST_F(Storage, ADateThatIsNoNumberIsNotWrittenAndWhatIsStoredStays)
{
    const ExportOptions kept = sample();
    ExportStorage::setLastOptions(settings, kept);
    ExportOptions broken = sample();
    // JSON has no NaN, so these options cannot be encoded.
    broken.customStart = Moment(std::numeric_limits<double>::quiet_NaN());
    // The failed write leaves the earlier stored options in place.
    ExportStorage::setLastOptions(settings, broken);
    EXPECT_EQ(ExportStorage::lastOptions(settings), kept);
    ExportStorage::setTemplates(settings, {ExportTemplate{tav::Uuid::make(), ru("Т"), kept}});
    const QList<ExportTemplate> before = ExportStorage::templates(settings);
    // One template that cannot be encoded keeps the whole stored list as it was.
    ExportStorage::setTemplates(settings, {ExportTemplate{tav::Uuid::make(), ru("Т"), broken}});
    EXPECT_EQ(ExportStorage::templates(settings), before);
}

} // namespace
