/*
 * Creates, formats and strictly parses UUIDs. parse() checks the exact hyphenated hexadecimal
 * layout itself before QUuid::fromString reads the text.
 */
#include "platform/Uuid.h"

QUuid tav::Uuid::make()
{
    return QUuid::createUuid();
}

QString tav::Uuid::text(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

QString tav::Uuid::idText(const std::optional<QUuid>& id)
{
    return id ? text(*id) : QStringLiteral("none");
}

std::optional<QUuid> tav::Uuid::parse(const QString& s)
{
    if (s.size() != 36) return std::nullopt;
    for (int i = 0; i < 36; ++i) {
        const char16_t c = s.at(i).unicode();
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != u'-') return std::nullopt;
        } else if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') ||
                     (c >= u'A' && c <= u'F'))) {
            return std::nullopt;
        }
    }
    // fromString yields a null id on failure, so a null result is accepted only when the input
    // spells the null id.
    const QUuid id = QUuid::fromString(s);
    if (id.isNull() && s != QStringLiteral("00000000-0000-0000-0000-000000000000"))
        return std::nullopt;
    return id;
}
