/*
 * Keeps export options in the settings as compact JSON bytes. `parsed` turns stored bytes into a
 * JSON array or object, or Undefined, and ExportCoding turns those values into options or
 * templates and back. Writes go through ExportCoding::encode, and a value it cannot encode stops
 * the write. `setTemplates` reads the stored list again so that elements it cannot decode survive
 * a rewrite.
 */
#include "export/core/ExportStorage.h"

#include "export/core/ExportCoding.h"
#include "platform/Settings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {

QJsonValue parsed(const QByteArray& bytes)
{
    // A missing or empty setting and unparsable bytes both give Undefined, so readers treat them
    // alike.
    if (bytes.isEmpty()) return QJsonValue(QJsonValue::Undefined);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) return QJsonValue(QJsonValue::Undefined);
    // Only a top-level array or object is returned.
    if (doc.isArray()) return doc.array();
    if (doc.isObject()) return doc.object();
    return QJsonValue(QJsonValue::Undefined);
}

QJsonArray storedList(const Defaults& settings)
{
    // Undefined or an object converts to an empty array, so a missing or damaged setting reads as
    // no templates.
    return parsed(Settings::get(settings, Settings::exportTemplates)).toArray();
}

} // namespace

std::optional<ExportOptions> ExportStorage::lastOptions(const Defaults& settings)
{
    return ExportCoding::decodeOptions(parsed(Settings::get(settings, Settings::exportLast)));
}

void ExportStorage::setLastOptions(Defaults& settings, const ExportOptions& options)
{
    const std::optional<QJsonObject> coded = ExportCoding::encode(options);
    if (!coded) return;
    Settings::set(settings, Settings::exportLast,
                  QJsonDocument(*coded).toJson(QJsonDocument::Compact));
}

QList<ExportTemplate> ExportStorage::templates(const Defaults& settings)
{
    QList<ExportTemplate> out;
    for (const QJsonValue& element : storedList(settings))
        if (std::optional<ExportTemplate> t = ExportCoding::decodeTemplate(element)) out.append(*t);
    return out;
}

void ExportStorage::setTemplates(Defaults& settings, const QList<ExportTemplate>& templates)
{
    QJsonArray list;
    for (const ExportTemplate& t : templates) {
        const std::optional<QJsonObject> coded = ExportCoding::encode(t);
        // One value that cannot be coded fails the whole write, as the list cannot be stored
        // without it; what is stored stays.
        if (!coded) return;
        list.append(*coded);
    }
    // The stored elements that decode are dropped, since the new list stands for them; only
    // unreadable ones are carried over. Example: stored [A, X] with X unreadable, written [A'],
    // gives [A', X].
    for (const QJsonValue& element : storedList(settings))
        if (!ExportCoding::decodeTemplate(element)) list.append(element);
    Settings::set(settings, Settings::exportTemplates,
                  QJsonDocument(list).toJson(QJsonDocument::Compact));
}
