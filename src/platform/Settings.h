#pragma once

#include "platform/Defaults.h"
#include "platform/Moment.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <cmath>
#include <cstddef>
#include <optional>
#include <type_traits>

// The enumerations stored as text that settings hold (their types live above this folder;
// a setting of such a type is read only where the type is known).
struct AppTheme;
struct DisplayMode;
class Extra;
class Feature;
class Period;

// Every key of the settings file (Defaults), with the type of its value, its default and how
// a stored value of another JSON type reads. Every reader and writer of a setting goes through
// this table and the accessors below; no other file spells a key.
namespace Settings {

// How a stored value of another JSON type than the setting's reads.
enum class Read {
    // As the default.
    exact,
    // Coerced the way the settings file reads loosely typed values (Defaults::boolValue,
    // Defaults::integerValue): a number or a text counts as a Boolean, a Boolean or a text as
    // a number. Only a missing value gives the default.
    coerced,
};

// A date, absent unless stored: seconds since 2001-01-01 00:00:00 UTC as a JSON number (the form
// of every date in the settings). A value of any other type is no date and reads as absent.
using Date = std::optional<Moment>;

// A value type is stored as a JSON Boolean (bool), number (qint64, Date), binary data
// (QByteArray: a coded record, read as empty when absent or of another type), array of texts
// (QStringList: a set of ids, read as empty when absent or not an array of texts only) or text
// (QString and every enumeration stored as text). The default of a text is written as UTF-8
// (nullptr: no text); an array of texts is always empty by default (nullptr).
template <class T> constexpr bool isData = std::is_same_v<T, QByteArray>;
template <class T> constexpr bool isTextArray = std::is_same_v<T, QStringList>;
template <class T>
constexpr bool isText =
    !std::is_same_v<T, bool> && !std::is_same_v<T, qint64> && !std::is_same_v<T, QByteArray> &&
    !std::is_same_v<T, Date> && !isTextArray<T>;
template <class T>
using Fallback = std::conditional_t<isText<T> || isData<T>, const char*,
                                    std::conditional_t<isTextArray<T>, std::nullptr_t, T>>;

template <class T> struct Setting {
    using Value = T;

    // The key, or the first part of a key made from a case ("extra.").
    QLatin1StringView name;
    Fallback<T> fallback;
    Read read = Read::exact;
    // The raw text of the case the key is made from; empty for a plain key.
    QLatin1StringView caseName = {};

    QString key() const { return QString(name) + caseName; }
    // Whether `key` (as announced by Defaults::changed) is this setting's key.
    bool is(QStringView key) const
    {
        return key.size() == name.size() + caseName.size() && key.startsWith(name) &&
               key.endsWith(caseName);
    }
};

// One setting per case of the enumeration stored as text `E`: the key is `prefix` followed by
// the case's raw text.
template <class E, class T> struct PerCase {
    QLatin1StringView prefix;
    Fallback<T> fallback;
    Read read = Read::exact;

    Setting<T> operator[](const E& e) const { return {prefix, fallback, read, e.rawText()}; }
};

// clang-format off
// One line per key: name, value type, key, default, how another stored type reads.
#define TAVRINE_SETTINGS(X)                                                                        \
    X(appLanguage,         QString,     "appLanguage",          "en",                 exact)       \
    X(soundsEnabled,       bool,        "sounds.enabled",       false,                coerced)     \
    X(displayMode,         DisplayMode, "display.mode",         "auto",               exact)       \
    X(theme,               AppTheme,    "style.theme",          "system",             exact)       \
    X(aurora,              bool,        "style.aurora",         false,                coerced)     \
    X(glass,               bool,        "style.glass",          false,                coerced)     \
    X(goalHours,           qint64,      "extra.goal.hours",     6,                    coerced)     \
    X(ratesCurrency,       QString,     "extra.rates.currency", "USD",                exact)       \
    X(ratesExpenses,       bool,        "extra.rates.expenses", false,                coerced)     \
    X(notchTab,            QString,     "notchTab",             "recent",             exact)       \
    X(notchTabOrder,       QString,     "notchTabOrder",        "recent,tasks,notes", exact)       \
    X(notchLocked,         bool,        "notchLocked",          false,                coerced)     \
    X(calendarSync,        bool,        "calendarSync.enabled", false,                coerced)     \
    X(calendarSyncID,      QString,     "calendarSync.calendarID", nullptr,           exact)       \
    X(calendarSyncFrom,    Date,        "calendarSync.from",    std::nullopt,         exact)       \
    X(settingsTab,         QString,     "settings.tab",         "Основные",           exact)       \
    X(onboardingDone,      bool,        "onboardingDone",       false,                coerced)     \
    X(formerSettingsTaken, bool,        "migration.fromMivra",  false,                coerced)     \
    X(journalMode,         QString,     "journal.mode",         "Список",             exact)       \
    X(calendarZoom,        qint64,      "journal.calendarZoom", 1,                    coerced)     \
    X(tasksLayout,         QString,     "tasks.layout",         "list",               exact)       \
    X(clientReportName,    QString,     "extra.clientReport.name", "",             exact)       \
    X(autoReportPeriod,    QString,     "extra.autoReport.period", "month",        exact)       \
    X(autoReportFolder,    QString,     "extra.autoReport.folder", "",             exact)       \
    X(autoReportLast,      QString,     "extra.autoReport.last", "",               exact)       \
    X(autoReportLastFile,  QString,     "extra.autoReport.lastFile", "",           exact)       \
    X(exportLast,          QByteArray,  "export.last",          nullptr,              exact)       \
    X(exportTemplates,     QByteArray,  "export.templates",     nullptr,              exact)       \
    X(googleHidden,        QStringList, "googleCalendar.hidden", nullptr,             exact)       \
    X(googleKnown,         QStringList, "googleCalendar.known", nullptr,              exact)       \
    X(googleLegacyImported, bool,       "googleCalendar.legacyImported", false,       coerced)       \
    X(dismissedConflicts,  QStringList, "dataFile.dismissedConflictCopies", nullptr,  exact)       \
    X(dismissedDamaged,    QStringList, "dataFile.dismissedDamagedCopies", nullptr,   exact)       \
    X(reportPeriod,        Period,      "reportPeriod",         "Неделя",             exact)
// clang-format on

#define TAVRINE_SETTING(name, Type, key, fallback, read)                                           \
    inline constexpr Setting<Type> name{QLatin1StringView(key), fallback, Read::read};
TAVRINE_SETTINGS(TAVRINE_SETTING)
#undef TAVRINE_SETTING

// The switches of the optional extras, "extra.<raw>", off when absent.
inline constexpr PerCase<Extra, bool> extra{QLatin1StringView("extra."), false, Read::coerced};
// The switches of the notch panel's parts, "feature.<raw>": the stored Boolean, else on.
inline constexpr PerCase<Feature, bool> feature{QLatin1StringView("feature."), true, Read::exact};

// Calls `visit` with every plain setting of the table, in order.
template <class Visit> void forEach(Visit&& visit)
{
#define TAVRINE_SETTING(name, Type, key, fallback, read) visit(name);
    TAVRINE_SETTINGS(TAVRINE_SETTING)
#undef TAVRINE_SETTING
}

template <class T> QString fallbackText(const Setting<T>& s)
{
    return s.fallback ? QString::fromUtf8(s.fallback) : QString();
}

// The stored value, read as the setting says; its default when absent.
template <class T> T get(const Defaults& defaults, const Setting<T>& s)
{
    const QString key = s.key();
    const QJsonValue v = defaults.object(key);
    if constexpr (std::is_same_v<T, bool>) {
        if (v.isBool()) return v.toBool();
        if (s.read == Read::coerced && !v.isUndefined()) return defaults.boolValue(key);
        return s.fallback;
    } else if constexpr (std::is_same_v<T, qint64>) {
        if (s.read == Read::coerced && !v.isUndefined()) return defaults.integerValue(key);
        if (v.isDouble()) return defaults.integerValue(key);
        return s.fallback;
    } else if constexpr (std::is_same_v<T, QString>) {
        return v.isString() ? v.toString() : fallbackText(s);
    } else if constexpr (std::is_same_v<T, Date>) {
        if (v.isDouble() && std::isfinite(v.toDouble())) return Moment::fromReference(v.toDouble());
        return s.fallback;
    } else if constexpr (isData<T>) {
        return defaults.data(key);
    } else if constexpr (isTextArray<T>) {
        // Anything but an array of texts, one other element included, reads as empty.
        QStringList texts;
        if (!v.isArray()) return texts;
        for (const QJsonValue& element : v.toArray()) {
            if (!element.isString()) return {};
            texts.append(element.toString());
        }
        return texts;
    } else {
        // An enumeration stored as text: the case the text names, else the default's case.
        const QString fallback = fallbackText(s);
        return T::fromRawValue(v.isString() ? v.toString() : fallback)
            .value_or(*T::fromRawValue(fallback));
    }
}

// For an enumeration stored as text: the case the stored text names exactly; the default's case
// when absent; none for any other text or a value of another type.
template <class T> std::optional<T> storedCase(const Defaults& defaults, const Setting<T>& s)
{
    static_assert(isText<T> && !std::is_same_v<T, QString>);
    const QJsonValue v = defaults.object(s.key());
    if (v.isUndefined()) return T::fromRawValue(fallbackText(s));
    return v.isString() ? T::fromRawValue(v.toString()) : std::nullopt;
}

// Whether the settings file holds a value (of any type) under the key.
template <class T> bool has(const Defaults& defaults, const Setting<T>& s)
{
    return defaults.has(s.key());
}

// Stores the value with the setting's JSON type; false when it could not be written.
template <class T>
bool set(Defaults& defaults, const Setting<T>& s, const std::type_identity_t<T>& value)
{
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, qint64> ||
                  std::is_same_v<T, QString>) {
        return defaults.set(s.key(), QJsonValue(value));
    } else if constexpr (std::is_same_v<T, Date>) {
        // No date: the key goes.
        if (!value) {
            defaults.remove(s.key());
            return true;
        }
        return defaults.set(s.key(), QJsonValue(value->sinceReference()));
    } else if constexpr (isData<T>) {
        return defaults.setData(s.key(), value);
    } else if constexpr (isTextArray<T>) {
        return defaults.set(s.key(), QJsonArray::fromStringList(value));
    } else {
        return defaults.set(s.key(), QJsonValue(value.rawValue()));
    }
}

} // namespace Settings
