/*
 * Turns a typed countdown length into minutes: it tries "h:mm" first, then a whole number, and
 * each result must lie between minMinutes and maxMinutes.
 */
#include "model/CountdownLength.h"

#include "platform/Text.h"

#include <QStringList>

namespace {

std::optional<int> inRange(qint64 minutes)
{
    if (minutes < CountdownLength::minMinutes || minutes > CountdownLength::maxMinutes)
        return std::nullopt;
    return int(minutes);
}

} // namespace

std::optional<int> CountdownLength::parseMinutes(const QString& text)
{
    const QString trimmed = tav::Text::trimmed(text);
    // Empty parts are kept, so "1:" or ":30" fails the two-part test.
    const QStringList pieces = trimmed.split(QLatin1Char(':'), Qt::KeepEmptyParts);
    if (pieces.size() == 2 && !pieces[0].isEmpty() && !pieces[1].isEmpty()) {
        qint64 hours = 0;
        qint64 minutes = 0;
        if (tav::Text::parseAsciiInt(pieces[0], hours) &&
            tav::Text::parseAsciiInt(pieces[1], minutes) && minutes >= 0 && minutes <= 59) {
            // Hours far outside the range would overflow the product; they are out of range
            // anyway.
            if (hours > maxMinutes || hours < -maxMinutes) return std::nullopt;
            // "1:30" gives 90; "12:01" gives 721 and is refused.
            return inRange(hours * 60 + minutes);
        }
    }
    // Reached when the text has no usable h:mm form.
    qint64 whole = 0;
    if (!tav::Text::parseAsciiInt(trimmed, whole)) return std::nullopt;
    return inRange(whole);
}
