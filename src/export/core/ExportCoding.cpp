/*
 * Turns ExportOptions and ExportTemplate values into JSON objects and back. Decoding is all or
 * nothing: any required field that is missing or has the wrong JSON type, and any single bad array
 * element, makes the whole decode return no value rather than a partly filled one. Encoding fails
 * only when a date is not a finite number. Project ids are written sorted and columns in the
 * enum's declared order, so equal options always encode to equal JSON.
 */
#include "export/core/ExportCoding.h"

#include "platform/Uuid.h"

#include <QJsonArray>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

// Integers a JSON number holds exactly (a double's 53-bit significand).
constexpr double kLargestExact = 9007199254740992.0;

template <class E> std::optional<E> readCase(const QJsonValue& v)
{
    if (!v.isString()) return std::nullopt;
    // A string that names no case gives no value, just as a non-string does.
    return E::fromRawValue(v.toString());
}

std::optional<bool> readBool(const QJsonValue& v)
{
    if (!v.isBool()) return std::nullopt;
    return v.toBool();
}

std::optional<QString> readText(const QJsonValue& v)
{
    if (!v.isString()) return std::nullopt;
    return v.toString();
}

std::optional<Moment> readDate(const QJsonValue& v)
{
    if (!v.isDouble()) return std::nullopt;
    const double s = v.toDouble();
    // NaN or infinity is rejected before it reaches Moment.
    if (!std::isfinite(s)) return std::nullopt;
    return Moment::fromReference(s);
}

// An integer: a JSON number without a fraction, within the range a double holds exactly.
std::optional<qint64> readInteger(const QJsonValue& v)
{
    if (!v.isDouble()) return std::nullopt;
    const double d = v.toDouble();
    // A number like 2.5 fails the trunc check, and 1e300 fails the range check, so the cast below
    // always receives a whole number of at most 2^53.
    if (!std::isfinite(d) || std::trunc(d) != d || std::fabs(d) > kLargestExact)
        return std::nullopt;
    return qint64(d);
}

std::optional<QSet<QUuid>> readIds(const QJsonValue& v)
{
    if (!v.isArray()) return std::nullopt;
    QSet<QUuid> out;
    for (const QJsonValue& x : v.toArray()) {
        // One non-string or unparsable id rejects the whole list. Repeated ids collapse into one
        // set member.
        if (!x.isString()) return std::nullopt;
        const std::optional<QUuid> id = tav::Uuid::parse(x.toString());
        if (!id) return std::nullopt;
        out.insert(*id);
    }
    return out;
}

std::optional<QSet<ExportColumn>> readColumns(const QJsonValue& v)
{
    if (!v.isArray()) return std::nullopt;
    QSet<ExportColumn> out;
    for (const QJsonValue& x : v.toArray()) {
        const std::optional<ExportColumn> c = readCase<ExportColumn>(x);
        if (!c) return std::nullopt;
        out.insert(*c);
    }
    return out;
}

std::optional<QJsonValue> writeDate(Moment m)
{
    const double s = m.sinceReference();
    if (!std::isfinite(s)) return std::nullopt;
    return QJsonValue(s);
}

} // namespace

std::optional<QJsonObject> ExportCoding::encode(const ExportOptions& o)
{
    const std::optional<QJsonValue> start = writeDate(o.customStart);
    const std::optional<QJsonValue> end = writeDate(o.customEnd);
    if (!start || !end) return std::nullopt;

    // A set has no order; written sorted, the same options always give the same text.
    QStringList ids;
    for (const QUuid& id : o.projectIDs)
        ids << tav::Uuid::text(id);
    ids.sort();
    QJsonArray columns;
    // Walking allCases rather than the set gives a fixed column order in the output.
    for (const ExportColumn c : ExportColumn::allCases())
        if (o.columns.contains(c)) columns.append(c.rawValue());

    QJsonObject out{
        {QStringLiteral("format"), o.format.rawValue()},
        {QStringLiteral("preset"), o.preset.rawValue()},
        {QStringLiteral("customStart"), *start},
        {QStringLiteral("customEnd"), *end},
        {QStringLiteral("projectIDs"), QJsonArray::fromStringList(ids)},
        {QStringLiteral("includeNoProject"), o.includeNoProject},
        {QStringLiteral("grouping"), o.grouping.rawValue()},
        {QStringLiteral("columns"), columns},
        {QStringLiteral("roundMinutes"), o.roundMinutes},
        {QStringLiteral("timeStyle"), o.timeStyle.rawValue()},
        {QStringLiteral("title"), o.title},
        {QStringLiteral("client"), o.client},
        {QStringLiteral("showLogo"), o.showLogo},
    };
    // The key is written only when the options hold a value, so absent stays absent on the way
    // back.
    if (o.includeExpenses) out.insert(QStringLiteral("includeExpenses"), *o.includeExpenses);
    return out;
}

std::optional<ExportOptions> ExportCoding::decodeOptions(const QJsonValue& value)
{
    if (!value.isObject()) return std::nullopt;
    const QJsonObject o = value.toObject();
    const auto at = [&](const char* key) { return o.value(QLatin1StringView(key)); };

    const auto format = readCase<ExportFormat>(at("format"));
    const auto preset = readCase<ExportPreset>(at("preset"));
    const auto start = readDate(at("customStart"));
    const auto end = readDate(at("customEnd"));
    const auto ids = readIds(at("projectIDs"));
    const auto includeNoProject = readBool(at("includeNoProject"));
    const auto grouping = readCase<ExportGrouping>(at("grouping"));
    const auto columns = readColumns(at("columns"));
    const auto roundMinutes = readInteger(at("roundMinutes"));
    const auto timeStyle = readCase<ExportTimeStyle>(at("timeStyle"));
    const auto title = readText(at("title"));
    const auto client = readText(at("client"));
    const auto showLogo = readBool(at("showLogo"));
    // Every required field is checked at once; the first failure is enough to return nothing.
    if (!format || !preset || !start || !end || !ids || !includeNoProject || !grouping ||
        !columns || !roundMinutes || !timeStyle || !title || !client || !showLogo)
        return std::nullopt;

    // Missing and null both read as absent; any other value must be a Boolean.
    const QJsonValue expenses = at("includeExpenses");
    std::optional<bool> includeExpenses;
    // An explicit false is kept as false, distinct from absent.
    if (!expenses.isUndefined() && !expenses.isNull()) {
        includeExpenses = readBool(expenses);
        if (!includeExpenses) return std::nullopt;
    }

    // The constructor takes the decoded start; the remaining fields are then copied from the
    // decoded values.
    ExportOptions out(*start);
    out.format = *format;
    out.preset = *preset;
    out.customEnd = *end;
    out.projectIDs = *ids;
    out.includeNoProject = *includeNoProject;
    out.grouping = *grouping;
    out.columns = *columns;
    out.roundMinutes = *roundMinutes;
    out.timeStyle = *timeStyle;
    out.title = *title;
    out.client = *client;
    out.showLogo = *showLogo;
    out.includeExpenses = includeExpenses;
    return out;
}

std::optional<QJsonObject> ExportCoding::encode(const ExportTemplate& t)
{
    const std::optional<QJsonObject> options = encode(t.options);
    if (!options) return std::nullopt;
    return QJsonObject{{QStringLiteral("id"), tav::Uuid::text(t.id)},
                       {QStringLiteral("name"), t.name},
                       {QStringLiteral("options"), *options}};
}

std::optional<ExportTemplate> ExportCoding::decodeTemplate(const QJsonValue& value)
{
    if (!value.isObject()) return std::nullopt;
    const QJsonObject o = value.toObject();
    const QJsonValue idText = o.value(QLatin1StringView("id"));
    const std::optional<QUuid> id =
        idText.isString() ? tav::Uuid::parse(idText.toString()) : std::nullopt;
    const std::optional<QString> name = readText(o.value(QLatin1StringView("name")));
    const std::optional<ExportOptions> options =
        decodeOptions(o.value(QLatin1StringView("options")));
    // A template with valid options but a bad id or name is dropped as a whole.
    if (!id || !name || !options) return std::nullopt;
    return ExportTemplate{*id, *name, *options};
}
