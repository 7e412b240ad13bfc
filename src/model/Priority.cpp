/*
 * Maps a task's priority number to its source title, the tint of its dot and whether that dot is
 * filled.
 */
#include "model/Priority.h"

#include <QtGlobal>

const QMap<int, QString>& Priority::titles()
{
    static const QMap<int, QString> map{
        {3, QString::fromUtf8(QT_TRID_NOOP("Высокий"))},
        {2, QString::fromUtf8(QT_TRID_NOOP("Средний"))},
        {1, QString::fromUtf8(QT_TRID_NOOP("Низкий"))},
        {0, QString::fromUtf8(QT_TRID_NOOP("Без приоритета"))},
    };
    return map;
}

Priority::Tint Priority::tint(int priority)
{
    if (priority == 3) return Tint::Red;
    if (priority == 2) return Tint::Orange;
    // Reached by 1 and by any number above 3; for example, 5 is Yellow.
    if (priority > 0) return Tint::Yellow;
    return Tint::SecondaryLabel;
}

bool Priority::isFilled(int priority)
{
    return priority > 0;
}
