#pragma once

#include "export/core/ExportOptions.h"

#include <QJsonObject>
#include <QJsonValue>
#include <optional>

// The JSON form of the export settings, as they are kept in the settings file: one object per
// value, keys named like the fields, dates as seconds since 2001-01-01 (a JSON number), UUIDs
// upper case (either case is read). Reading is strict: a missing key (but `includeExpenses`), a
// value of another JSON type or an unknown raw text makes the whole object unreadable. Keys
// besides the known ones are ignored.
namespace ExportCoding {

// Absent when a value cannot be written (a date that is not a finite number).
std::optional<QJsonObject> encode(const ExportOptions& options);
// Absent when the object cannot be read whole.
std::optional<ExportOptions> decodeOptions(const QJsonValue& value);

std::optional<QJsonObject> encode(const ExportTemplate& t);
std::optional<ExportTemplate> decodeTemplate(const QJsonValue& value);

} // namespace ExportCoding
