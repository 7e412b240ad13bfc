/*
 * Turns a task's due day and optional minutes into the moment it falls due, and builds the overdue
 * test, caption colour and caption text on that moment. dayForTime uses the same moment to choose
 * between today and tomorrow for a time chosen without a day.
 */
#include "store/DueDate.h"

#include "model/Cal.h"
#include "model/Fmt.h"
#include "platform/Language.h"

Moment DueDate::moment(Moment due, std::optional<int> minutes)
{
    return moment(Cal::day(due), minutes);
}

Moment DueDate::moment(const Interval& day, std::optional<int> minutes)
{
    if (!minutes) return day.end;
    // On a day of 24 hours the clock runs with the seconds since midnight.
    if (*minutes >= 0 && *minutes < 24 * 60 && day.end - day.start == 86400.0)
        return day.start + double(*minutes) * 60.0;
    // Days of another length, and minutes outside the day, are read off the clock by Cal::atClock,
    // falling back to the day's start when it gives nothing.
    return Cal::atClock(day.start, 0, 0, *minutes, 0).value_or(day.start);
}

bool DueDate::isOverdue(Moment due, std::optional<int> minutes, Moment now)
{
    return moment(due, minutes) <= now;
}

DueDate::Tint DueDate::color(Moment due, std::optional<int> minutes, Moment now)
{
    if (isOverdue(due, minutes, now)) return Tint::Red;
    if (Cal::sameDay(due, now)) return Tint::Accent;
    return Tint::Secondary;
}

QString DueDate::text(const AppLanguage& language, Moment due, std::optional<int> minutes,
                      Moment now)
{
    QString out;
    // When adding a day fails, only "today" or the formatted date can come out.
    const std::optional<Moment> tomorrow = Cal::addDays(now, 1);
    if (Cal::sameDay(due, now))
        out = language.translate("Сегодня");
    else if (tomorrow && Cal::sameDay(due, *tomorrow))
        out = language.translate("Завтра");
    else
        out = Fmt::formatter(language, QString(), QStringLiteral("dMMM")).format(due);
    if (minutes)
        out += QLatin1Char(' ') + QString::asprintf("%02d:%02d", *minutes / 60, *minutes % 60);
    return out;
}

Moment DueDate::dayForTime(int minutes, Moment now)
{
    const Interval today = Cal::day(now);
    // Only a moment strictly after now keeps today; a time equal to now goes to tomorrow.
    if (moment(today, minutes) > now) return today.start;
    return today.end;
}
