/*
 * Fixes the settings table as a file format: each key with its value type, default and reading
 * mode, and what each JSON type stored under a key reads as. The helpers turn a typed setting and
 * its values into JSON, so that one generic lambda passed to Settings::forEach can compare every
 * row of any type with a hand-written expectation. The fixture gives each test a fresh settings
 * file in a temporary directory, and tests reopen it through a second Defaults to prove a value
 * reached disk. Further tests cover TextEnum raw values, per-case keys, dates, binary data, the
 * exact file text, and a scan of the sources that keeps every key spelled only in the table.
 */
#include "platform/Settings.h"
#include "platform/TextEnum.h"

#include "app/SourceKeys.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <type_traits>

namespace {

// A small enumeration stored as text, with settings of its own, for the generic parts.
struct Fruit : TextEnum<Fruit> {
    // The third raw value "qu" differs from the enumerator name quince, so tests can tell the
    // stored text from the C++ name.
    enum Case { apple, pear, quince };
    // The order here is the order allCases yields, which the raw value test expects: apple, pear,
    // qu.
    static constexpr TextCase<Case> cases[] = {{apple, "apple"}, {pear, "pear"}, {quince, "qu"}};
    constexpr Fruit(Case c = apple)
        : value(c)
    {
    }
    bool operator==(const Fruit&) const = default;
    Case value;
};

// The default is given as raw text; reading an absent or unreadable value gives Fruit::pear.
constexpr Settings::Setting<Fruit> kFruit{QLatin1StringView("test.fruit"), "pear"};
// One Boolean setting per case, keyed by the prefix plus the case's raw value, e.g. "ripe.qu",
// read exactly with default true.
constexpr Settings::PerCase<Fruit, bool> kRipe{QLatin1StringView("ripe."), true,
                                               Settings::Read::exact};

class SettingsTest : public ::testing::Test {
protected:
    // Declared before defaults so it exists when defaults takes its file path; each test gets a
    // new directory, removed with the fixture.
    QTemporaryDir dir;
    Defaults defaults{dir.filePath(QStringLiteral("settings.json"))};

    QByteArray fileText() const
    {
        // A file that cannot be opened, such as one never written, gives empty text.
        QFile f(defaults.path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// The labels the expected rows use; isData is tested before isTextArray, and any type matching
// none of the checks counts as a case stored as text.
template <class T> QString typeName()
{
    if constexpr (std::is_same_v<T, bool>)
        return QStringLiteral("Boolean");
    else if constexpr (std::is_same_v<T, qint64>)
        return QStringLiteral("number");
    else if constexpr (std::is_same_v<T, QString>)
        return QStringLiteral("text");
    else if constexpr (std::is_same_v<T, Settings::Date>)
        return QStringLiteral("date");
    else if constexpr (Settings::isData<T>)
        return QStringLiteral("data");
    else if constexpr (Settings::isTextArray<T>)
        return QStringLiteral("texts");
    else
        return QStringLiteral("case as text");
}

// A value read from the settings as JSON: a date as its seconds since 2001 (to the millisecond:
// the moment counts from 1970), no date as null, an array of texts as an array.
template <class T> QJsonValue asJson(const T& value)
{
    if constexpr (std::is_same_v<T, Settings::Date>)
        return value ? QJsonValue(std::round(value->sinceReference() * 1000) / 1000) : QJsonValue();
    else if constexpr (Settings::isTextArray<T>)
        return QJsonArray::fromStringList(value);
    else
        return QJsonValue(value);
}

// The default as JSON: data rows have none and show null, text and case rows use the table's
// default text, arrays of texts start empty.
template <class T> QJsonValue fallbackJson(const Settings::Setting<T>& s)
{
    if constexpr (Settings::isData<T>)
        return QJsonValue::Null;
    else if constexpr (Settings::isText<T>)
        return Settings::fallbackText(s);
    else if constexpr (Settings::isTextArray<T>)
        return QJsonArray();
    else
        return asJson(s.fallback);
}

// One row per table entry; rows compare field by field and as a list, so order matters too.
struct Row {
    QString key;
    QString type;
    QJsonValue fallback;
    Settings::Read read;
    bool operator==(const Row&) const = default;
};

// googletest calls this to print a Row in failure messages instead of raw bytes.
void PrintTo(const Row& r, std::ostream* os)
{
    *os << r.key.toStdString() << " " << r.type.toStdString() << " "
        << r.fallback.toVariant().toString().toStdString() << " " << int(r.read);
}

// The keys are the settings file's format: a renamed key or a changed default loses what users
// stored, so every row is spelled out here once more.
QList<Row> expectedRows()
{
    using R = Settings::Read;
    const QString text = QStringLiteral("text");
    const QString boolean = QStringLiteral("Boolean");
    const QString choice = QStringLiteral("case as text");
    // Listed in the order forEach visits the table, since the lists are compared in order.
    return {
        {QStringLiteral("appLanguage"), text, QStringLiteral("en"), R::exact},
        {QStringLiteral("sounds.enabled"), boolean, false, R::coerced},
        {QStringLiteral("display.mode"), choice, QStringLiteral("auto"), R::exact},
        {QStringLiteral("style.theme"), choice, QStringLiteral("system"), R::exact},
        {QStringLiteral("style.aurora"), boolean, false, R::coerced},
        {QStringLiteral("style.glass"), boolean, false, R::coerced},
        {QStringLiteral("extra.goal.hours"), QStringLiteral("number"), 6, R::coerced},
        {QStringLiteral("extra.rates.currency"), text, QStringLiteral("USD"), R::exact},
        {QStringLiteral("extra.rates.expenses"), boolean, false, R::coerced},
        {QStringLiteral("notchTab"), text, QStringLiteral("recent"), R::exact},
        {QStringLiteral("notchTabOrder"), text, QStringLiteral("recent,tasks,notes"), R::exact},
        {QStringLiteral("notchLocked"), boolean, false, R::coerced},
        {QStringLiteral("calendarSync.enabled"), boolean, false, R::coerced},
        {QStringLiteral("calendarSync.calendarID"), text, QString(), R::exact},
        {QStringLiteral("calendarSync.from"), QStringLiteral("date"), QJsonValue(), R::exact},
        {QStringLiteral("settings.tab"), text, QString::fromUtf8("Основные"), R::exact},
        {QStringLiteral("onboardingDone"), boolean, false, R::coerced},
        {QStringLiteral("migration.fromMivra"), boolean, false, R::coerced},
        {QStringLiteral("journal.mode"), text, QString::fromUtf8("Список"), R::exact},
        {QStringLiteral("journal.calendarZoom"), QStringLiteral("number"), 1, R::coerced},
        {QStringLiteral("tasks.layout"), text, QStringLiteral("list"), R::exact},
        {QStringLiteral("extra.clientReport.name"), text, QString(), R::exact},
        {QStringLiteral("extra.autoReport.period"), text, QStringLiteral("month"), R::exact},
        {QStringLiteral("extra.autoReport.folder"), text, QString(), R::exact},
        {QStringLiteral("extra.autoReport.last"), text, QString(), R::exact},
        {QStringLiteral("extra.autoReport.lastFile"), text, QString(), R::exact},
        {QStringLiteral("export.last"), QStringLiteral("data"), QJsonValue::Null, R::exact},
        {QStringLiteral("export.templates"), QStringLiteral("data"), QJsonValue::Null, R::exact},
        {QStringLiteral("googleCalendar.hidden"), QStringLiteral("texts"), QJsonArray(), R::exact},
        {QStringLiteral("googleCalendar.known"), QStringLiteral("texts"), QJsonArray(), R::exact},
        {QStringLiteral("googleCalendar.legacyImported"), boolean, false, R::coerced},
        {QStringLiteral("dataFile.dismissedConflictCopies"), QStringLiteral("texts"), QJsonArray(),
         R::exact},
        {QStringLiteral("dataFile.dismissedDamagedCopies"), QStringLiteral("texts"), QJsonArray(),
         R::exact},
        {QStringLiteral("reportPeriod"), choice, QString::fromUtf8("Неделя"), R::exact},
    };
}

// Values of every JSON type, for reading a setting from a value of another type.
const QList<QJsonValue>& storedValues()
{
    // Covers every JSON type: both Booleans, zero, whole, fractional and negative numbers, texts
    // with case, leading space and emptiness, mixed, pure and empty arrays, an object, and null.
    static const QList<QJsonValue> values = {
        true,
        false,
        0,
        3,
        2.9,
        -1,
        QStringLiteral("YES"),
        QStringLiteral("no"),
        QStringLiteral(" 7"),
        QStringLiteral(""),
        QJsonArray{1},
        QJsonArray{QStringLiteral("a@example.com"), 2},
        QJsonArray{QStringLiteral("a@example.com"), QStringLiteral("b#c")},
        QJsonArray{},
        QJsonObject{{QStringLiteral("a"), 1}},
        QJsonValue::Null,
    };
    return values;
}

// What reading `v` gives: a value of the setting's own type as it stands; another type gives
// the default when read exactly, and is coerced (a number or "Y…"/"7" text as a Boolean, a
// Boolean or a text as a number, anything else false or 0) when read loosely. A date reads only
// from a number.
template <class T> QJsonValue expectedRead(const Settings::Setting<T>& s, const QJsonValue& v)
{
    // Date reading ignores this flag: any number is a date, anything else is none.
    const bool exact = s.read == Settings::Read::exact;
    if constexpr (std::is_same_v<T, Settings::Date>) {
        return v.isDouble() ? v : QJsonValue();
    } else if constexpr (std::is_same_v<T, bool>) {
        if (v.isBool()) return v;
        if (exact) return s.fallback;
        // Coerced numbers: 0 gives false, 3, 2.9 and -1 give true.
        if (v.isDouble()) return v.toDouble() != 0;
        if (v.isString())
            return v.toString() == QLatin1String("YES") || v.toString().trimmed() == u'7';
        return false;
    } else if constexpr (std::is_same_v<T, qint64>) {
        // Numbers read even when exact, cut toward zero: 2.9 reads as 2, -1 as -1.
        if (v.isDouble()) return qint64(v.toDouble());
        if (exact) return s.fallback;
        if (v.isBool()) return v.toBool() ? 1 : 0;
        // E.g. " 7" reads as 7; "YES", "no" and "" give toInt's 0.
        if (v.isString()) return v.toString().trimmed().toInt();
        return 0;
    } else if constexpr (Settings::isTextArray<T>) {
        // Only an array of texts reads as itself; anything else, one other element included,
        // as empty.
        if (!v.isArray()) return QJsonArray();
        for (const QJsonValue& element : v.toArray())
            if (!element.isString()) return QJsonArray();
        return v;
    } else {
        // Text and case rows accept only text; any other value gives the default text.
        return v.isString() ? v : fallbackJson(s);
    }
}

// Each sample differs from its row's default, so a write that did not happen would read back as
// the default and fail; e.g. a number defaulting to 6 gets 23.
template <class T> QJsonValue sample(const Settings::Setting<T>& s)
{
    if constexpr (std::is_same_v<T, bool>)
        return !s.fallback;
    else if constexpr (std::is_same_v<T, qint64>)
        return qint64(s.fallback + 17);
    else if constexpr (std::is_same_v<T, Settings::Date>)
        return 786297600.5; // 2025-12-01 00:00:00.5 UTC
    else if constexpr (Settings::isTextArray<T>)
        return QJsonArray{QStringLiteral("b@example.com"), QString::fromUtf8("Ёлка, 2")};
    else
        return QString::fromUtf8("Ёлка, 2");
}

// Turns a sample back into the typed value Settings::set takes; a date goes through
// Moment::fromReference because it is stored as seconds since the reference moment.
template <class T> T valueOf(const QJsonValue& v)
{
    if constexpr (std::is_same_v<T, Settings::Date>)
        return Moment::fromReference(v.toDouble());
    else
        return qvariant_cast<T>(v.toVariant());
}

} // namespace

TEST(SettingsTable, HoldsEveryKeyWithItsTypeDefaultAndReading)
{
    QList<Row> rows;
    // forEach calls the lambda once per table row with that row's own setting type, so T differs
    // from call to call.
    Settings::forEach([&](const auto& s) {
        using T = typename std::remove_cvref_t<decltype(s)>::Value;
        rows.append({s.key(), typeName<T>(), fallbackJson(s), s.read});
    });
    EXPECT_EQ(rows, expectedRows());

    // The extra and feature groups are prefixes, not rows, so they are checked here instead of in
    // the list.
    EXPECT_EQ(Settings::extra.prefix, QLatin1StringView("extra."));
    EXPECT_FALSE(Settings::extra.fallback);
    EXPECT_EQ(Settings::extra.read, Settings::Read::coerced);
    EXPECT_EQ(Settings::feature.prefix, QLatin1StringView("feature."));
    EXPECT_TRUE(Settings::feature.fallback);
    EXPECT_EQ(Settings::feature.read, Settings::Read::exact);
}

TEST_F(SettingsTest, EveryKeyReadsItsDefaultWhenAbsentAndEveryStoredTypeAsDocumented)
{
    Settings::forEach([&](const auto& s) {
        using T = typename std::remove_cvref_t<decltype(s)>::Value;
        // A case stored as text reads through its own type (tests of DisplayMode, AppTheme);
        // binary data has a test of its own.
        if constexpr (!Settings::isData<T> &&
                      (!Settings::isText<T> || std::is_same_v<T, QString>)) {
            SCOPED_TRACE(s.key().toStdString());
            // Removing the key first makes the absent case hold whatever earlier tests left
            // behind.
            defaults.remove(s.key());
            EXPECT_FALSE(Settings::has(defaults, s));
            EXPECT_EQ(asJson(Settings::get(defaults, s)), fallbackJson(s));
            for (const QJsonValue& v : storedValues()) {
                SCOPED_TRACE(
                    QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact).toStdString());
                // Stores the raw JSON, bypassing typed writing, so each value overwrites the last
                // and is read through the row's own rules.
                ASSERT_TRUE(defaults.set(s.key(), v));
                EXPECT_TRUE(Settings::has(defaults, s));
                EXPECT_EQ(asJson(Settings::get(defaults, s)), expectedRead(s, v));
            }
        }
    });
}

TEST_F(SettingsTest, EveryKeyKeepsWhatIsSetWithItsOwnJsonType)
{
    Settings::forEach([&](const auto& s) {
        using T = typename std::remove_cvref_t<decltype(s)>::Value;
        if constexpr (!Settings::isData<T> &&
                      (!Settings::isText<T> || std::is_same_v<T, QString>)) {
            SCOPED_TRACE(s.key().toStdString());
            const QJsonValue value = sample(s);
            // Writes through the typed setter, so the JSON type on disk comes from the setter, not
            // from the sample.
            ASSERT_TRUE(Settings::set(defaults, s, valueOf<T>(value)));
            // Another object on the same file reads it back, with its JSON type.
            const Defaults other(defaults.path());
            EXPECT_EQ(other.object(s.key()), value);
            EXPECT_EQ(asJson(Settings::get(other, s)), value);
        }
    });
}

// A coded record is kept as binary data: absent, or stored as anything but data, it reads as
// empty; what is set is read back byte for byte, also by another object on the same file.
TEST_F(SettingsTest, ADataRowKeepsItsBytesAndReadsEmptyForAnyOtherValue)
{
    // Counts data rows to prove the branch ran: the table has two, export.last and
    // export.templates.
    int rows = 0;
    Settings::forEach([&](const auto& s) {
        using T = typename std::remove_cvref_t<decltype(s)>::Value;
        if constexpr (Settings::isData<T>) {
            SCOPED_TRACE(s.key().toStdString());
            ++rows;
            EXPECT_EQ(Settings::get(defaults, s), QByteArray());
            for (const QJsonValue& v : storedValues()) {
                ASSERT_TRUE(defaults.set(s.key(), v));
                EXPECT_EQ(Settings::get(defaults, s), QByteArray());
            }
            // Any bytes: a NUL and a byte that is not UTF-8 among them.
            const QByteArray bytes = QByteArray("{\"a\":1}") + char(0) + char(0xff);
            // A typed write of the bytes; the file then holds a JSON object under the key, not a
            // text.
            ASSERT_TRUE(Settings::set(defaults, s, bytes));
            const Defaults other(defaults.path());
            EXPECT_EQ(Settings::get(other, s), bytes);
            EXPECT_TRUE(other.object(s.key()).isObject());
        }
    });
    EXPECT_EQ(rows, 2);
}

TEST_F(SettingsTest, TheFileTextIsTheOneWrittenWithPlainKeys)
{
    // Written out of key order, with values equal to their defaults among them, to show the file
    // sorts keys and keeps every value set, even the default.
    ASSERT_TRUE(Settings::set(defaults, Settings::soundsEnabled, true));
    ASSERT_TRUE(Settings::set(defaults, Settings::notchTab, QStringLiteral("tasks")));
    ASSERT_TRUE(Settings::set(defaults, Settings::goalHours, 6));
    ASSERT_TRUE(Settings::set(defaults, Settings::notchLocked, false));
    ASSERT_TRUE(Settings::set(defaults, Settings::appLanguage, QStringLiteral("ru")));
    // The per-case key is written with the raw value, "ripe.qu", and the case setting stores "qu"
    // rather than quince.
    ASSERT_TRUE(Settings::set(defaults, kRipe[Fruit::quince], false));
    ASSERT_TRUE(Settings::set(defaults, kFruit, Fruit::quince));
    // The exact layout: keys sorted, four-space indent, a space after each colon and a final
    // newline.
    EXPECT_EQ(fileText(), QByteArray("{\n"
                                     "    \"appLanguage\": \"ru\",\n"
                                     "    \"extra.goal.hours\": 6,\n"
                                     "    \"notchLocked\": false,\n"
                                     "    \"notchTab\": \"tasks\",\n"
                                     "    \"ripe.qu\": false,\n"
                                     "    \"sounds.enabled\": true,\n"
                                     "    \"test.fruit\": \"qu\"\n"
                                     "}\n"));
}

// fromRawValue matches whole raw texts case-sensitively without trimming, so "Apple", " pear",
// "pear " and the enumerator name "quince" all name no case.
TEST(TextEnum, RawValuesRoundTripAndOtherTextNamesNoCase)
{
    QStringList raws;
    for (const Fruit f : Fruit::allCases()) {
        raws << f.rawValue();
        EXPECT_EQ(Fruit::fromRawValue(f.rawValue()), f);
        EXPECT_EQ(f.id(), f.rawValue());
    }
    EXPECT_EQ(raws,
              (QStringList{QStringLiteral("apple"), QStringLiteral("pear"), QStringLiteral("qu")}));
    for (const char* other : {"", "Apple", " pear", "quince", "pear "}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(Fruit::fromRawValue(QString::fromUtf8(other)), std::nullopt);
        // Given a fallback, text naming no case gives that fallback instead of nullopt.
        EXPECT_EQ(Fruit::fromRawValue(QString::fromUtf8(other), Fruit::pear), Fruit(Fruit::pear));
    }
    EXPECT_EQ(Fruit::fromRawValue(QString()), std::nullopt);
    // Duplicate apples collapse, so Fruit hashes and compares by value.
    EXPECT_EQ((QSet<Fruit>{Fruit::apple, Fruit::apple, Fruit::quince, Fruit::pear}).size(), 3);
}

TEST_F(SettingsTest, ADateIsANumberOfSecondsSince2001AndNoDateRemovesTheKey)
{
    const auto& from = Settings::calendarSyncFrom;
    ASSERT_TRUE(Settings::set(defaults, from, Moment(1764547200.0))); // 2025-12-01 UTC
    // The stored number is 978307200 less than the moment's own count, the seconds between the two
    // reference moments.
    EXPECT_EQ(defaults.object(from.key()), QJsonValue(786240000.0));
    EXPECT_EQ(Settings::get(defaults, from), Moment(1764547200.0));
    // Text that looks like a date is still no date.
    ASSERT_TRUE(defaults.set(from.key(), QStringLiteral("2025-12-01T00:00:00Z")));
    EXPECT_EQ(Settings::get(defaults, from), std::nullopt);
    // Setting no date removes the key instead of storing null.
    ASSERT_TRUE(Settings::set(defaults, from, std::nullopt));
    EXPECT_FALSE(Settings::has(defaults, from));
}

TEST_F(SettingsTest, ACaseStoredAsTextReadsItsDefaultForAnyOtherValue)
{
    EXPECT_EQ(Settings::get(defaults, kFruit), Fruit(Fruit::pear));
    // An absent key gives the default here, but a stored value naming no case gives nullopt in the
    // loop below, while get falls back to pear for both.
    EXPECT_EQ(Settings::storedCase(defaults, kFruit), Fruit(Fruit::pear));
    for (const QJsonValue& v : storedValues()) {
        ASSERT_TRUE(defaults.set(kFruit.key(), v));
        EXPECT_EQ(Settings::get(defaults, kFruit), Fruit(Fruit::pear));
        EXPECT_EQ(Settings::storedCase(defaults, kFruit), std::nullopt);
    }
    ASSERT_TRUE(Settings::set(defaults, kFruit, Fruit::apple));
    EXPECT_EQ(defaults.object(kFruit.key()), QJsonValue(QStringLiteral("apple")));
    EXPECT_EQ(Settings::get(defaults, kFruit), Fruit(Fruit::apple));
    EXPECT_EQ(Settings::storedCase(defaults, kFruit), Fruit(Fruit::apple));
}

TEST_F(SettingsTest, KeysMadeFromACaseAreTheirOwnSettings)
{
    EXPECT_EQ(kRipe[Fruit::quince].key(), QStringLiteral("ripe.qu"));
    // is() matches the whole key: a prefix, a longer text, a bare raw value or another case's key
    // all fail below.
    EXPECT_TRUE(kRipe[Fruit::pear].is(QStringLiteral("ripe.pear")));
    for (const char* other : {"ripe.", "ripe.pearl", "ripe.pea", "pear", "ripe.qu"}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(kRipe[Fruit::pear].is(QString::fromUtf8(other)));
    }
    ASSERT_TRUE(Settings::set(defaults, kRipe[Fruit::pear], false));
    EXPECT_FALSE(Settings::get(defaults, kRipe[Fruit::pear]));
    // A case never written keeps the group's default of true, apart from the pear entry set just
    // above.
    EXPECT_TRUE(Settings::get(defaults, kRipe[Fruit::apple]));
    EXPECT_TRUE(Settings::soundsEnabled.is(QStringLiteral("sounds.enabled")));
    EXPECT_FALSE(Settings::soundsEnabled.is(QStringLiteral("sounds.enabledX")));
}

// No source outside the table spells a settings key: every reader and writer goes through it.
TEST(SettingsTable, NoOtherSourceSpellsAKey)
{
    // Every table key, plus the extra and feature prefixes: any literal starting with one of them
    // also counts as spelling a key.
    QSet<QString> keys;
    Settings::forEach([&](const auto& s) { keys.insert(s.key()); });
    const QStringList prefixes = {QString(Settings::extra.prefix),
                                  QString(Settings::feature.prefix)};
    const QString table =
        QDir::cleanPath(QStringLiteral(TAVRINE_SOURCE_DIR "/src/platform/Settings.h"));
    int files = 0;
    QDirIterator it(QStringLiteral(TAVRINE_SOURCE_DIR "/src"),
                    {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = QDir::cleanPath(it.next());
        // The table itself is the one file allowed to spell keys.
        if (path == table) continue;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        ++files;
        // Each literal found in the file's text is reported with its line, so a failure points at
        // the place to change.
        for (const SourceKeys::Literal& l : SourceKeys::literals(f.readAll())) {
            const bool named = keys.contains(l.text) ||
                               std::any_of(prefixes.begin(), prefixes.end(),
                                           [&](const QString& p) { return l.text.startsWith(p); });
            EXPECT_FALSE(named) << path.toStdString() << ":" << l.line << " \""
                                << l.text.toStdString() << "\"";
        }
    }
    // Scanning a wrong or empty directory would pass with no literals found, so the test also
    // needs more than 100 files read.
    EXPECT_GT(files, 100);
}
