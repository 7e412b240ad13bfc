#pragma once

#include <QHash>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>

// Which tabs the lower part of the expanded panel offers, in which order, and which one shows.
// Tab ids are "recent", "tasks", "notes" and "events"; every other text is no tab. Pure: the
// caller reads the settings and passes them in.
namespace NotchTabs {

inline const QString recent = QStringLiteral("recent");
inline const QString tasks = QStringLiteral("tasks");
inline const QString notes = QStringLiteral("notes");
inline const QString events = QStringLiteral("events");

// The known ids in their fixed order.
const QStringList& known();

// The stored order: the known ids of the comma-separated text as they stand (empty pieces and
// unknown words dropped, repeats kept, nothing trimmed), then every known id it leaves out in
// the fixed order.
QStringList ordered(const QString& storedOrder);

// Which tabs may show.
struct Switches {
    bool recent = true;
    bool tasks = true;
    bool notes = true;
    bool events = true;
    // The events tab needs a configured calendar client besides its switch.
    bool calendarConfigured = false;

    bool allows(const QString& id) const;
};

QStringList enabled(const QStringList& ordered, const Switches& on);

// The stored tab when it is enabled, else the first enabled one; none without enabled tabs.
std::optional<QString> current(const QString& storedTab, const QStringList& enabled);

// Where a dragged tab lands. `enabled` is the strip's order, `dragged` the tab under the
// pointer, `centre` the x of its centre and `frames` the last laid-out frame of each button.
// The tab goes before the first remaining tab whose centre is not left of `centre` (a tab
// without a frame counts as left of any centre above 0). None when the order stays as it is.
std::optional<QStringList> reorder(const QStringList& enabled, const QString& dragged,
                                   double centre, const QHash<QString, QRectF>& frames);

// The text stored after a reorder: the new enabled order, then the ordered tabs it does not
// hold (the disabled ones), joined with commas.
QString storedOrder(const QStringList& newEnabled, const QStringList& ordered);

} // namespace NotchTabs
