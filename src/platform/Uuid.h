#pragma once

#include <QString>
#include <QUuid>
#include <optional>

// UUIDs as the data files write them: 36 characters, hyphenated, upper case on writing,
// either case on reading.
namespace tav::Uuid {

QUuid make();
QString text(const QUuid& id);
// "none" for no id: the text form of an optional project id in keys and chart points.
QString idText(const std::optional<QUuid>& id);
// Strict reading: exactly the 8-4-4-4-12 hexadecimal form (no braces).
std::optional<QUuid> parse(const QString& s);

} // namespace tav::Uuid
