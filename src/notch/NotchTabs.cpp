/*
 * Pure helpers over tab ids: they parse the stored comma order, filter it by switches, choose the
 * current tab, compute a drag's new order and write the order back. ordered feeds enabled, enabled
 * feeds current and reorder, and storedOrder merges a reordered enabled list with the disabled
 * rest.
 */
#include "notch/NotchTabs.h"

const QStringList& NotchTabs::known()
{
    static const QStringList ids{recent, tasks, notes, events};
    return ids;
}

QStringList NotchTabs::ordered(const QString& storedOrder)
{
    QStringList result;
    const QStringList pieces = storedOrder.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& piece : pieces)
        if (known().contains(piece)) result.append(piece);
    for (const QString& id : known())
        if (!result.contains(id)) result.append(id);
    return result;
}

bool NotchTabs::Switches::allows(const QString& id) const
{
    if (id == NotchTabs::recent) return recent;
    if (id == NotchTabs::tasks) return tasks;
    if (id == NotchTabs::notes) return notes;
    if (id == NotchTabs::events) return events && calendarConfigured;
    return false;
}

QStringList NotchTabs::enabled(const QStringList& ordered, const Switches& on)
{
    QStringList result;
    for (const QString& id : ordered)
        if (on.allows(id)) result.append(id);
    return result;
}

std::optional<QString> NotchTabs::current(const QString& storedTab, const QStringList& enabled)
{
    if (enabled.contains(storedTab)) return storedTab;
    if (enabled.isEmpty()) return std::nullopt;
    return enabled.first();
}

std::optional<QStringList> NotchTabs::reorder(const QStringList& enabled, const QString& dragged,
                                              double centre, const QHash<QString, QRectF>& frames)
{
    if (!frames.contains(dragged)) return std::nullopt;
    QStringList rest = enabled;
    rest.removeAll(dragged);
    qsizetype index = 0;
    for (const QString& id : rest) {
        const auto frame = frames.constFind(id);
        // The count of remaining tabs left of the centre is the slot where the dragged tab is
        // inserted.
        const bool leftOf = frame != frames.constEnd() ? frame->center().x() < centre : centre > 0;
        if (leftOf) ++index;
    }
    rest.insert(index, dragged);
    // A step that lands the tab in its own slot yields nothing, so no signal follows.
    if (rest == enabled) return std::nullopt;
    return rest;
}

QString NotchTabs::storedOrder(const QStringList& newEnabled, const QStringList& ordered)
{
    QStringList all = newEnabled;
    for (const QString& id : ordered)
        if (!newEnabled.contains(id)) all.append(id);
    return all.join(QLatin1Char(','));
}
