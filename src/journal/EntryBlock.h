#pragma once

#include "journal/core/CalendarMath.h"
#include "kit/Theme.h"
#include "platform/Moment.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <QUuid>
#include <optional>

class AppLanguage;
class QPainter;
class Store;

// "10:00 – 11:30": two clock times joined by a spaced en dash.
QString timeRange(const AppLanguage& language, Moment from, Moment to);

// The colour of an entry's block and of its hover card's dot: its project's colour, or system
// grey without a project.
QColor entryColour(const Store& store, const Entry& entry);

// One entry's block on the day grid: a colour bar, a tinted background and, as its height
// allows, the title with the duration, the project and the time range.
namespace EntryBlock {

inline constexpr double barWidth = 3;
inline constexpr double corner = 5;

// What the block shows at a size. Lines that are absent are not drawn.
struct Content {
    bool text = false; // any text at all (16 pt and up)
    double inset = 0;  // vertical inset of the text column
    QString title;     // the title, or the project's name for an entry without one
    std::optional<QString> emoji;
    std::optional<QString> duration; // only wider than 170 pt
    std::optional<QString> project;  // 50 pt and up, for an entry with a title
    std::optional<QString> range;    // 34 pt and up
    bool border = false;             // a running entry
};
Content content(const CalendarPlacement& placement, double height, double width,
                const Store& store);
// The whole entry's net time, counted up to the placement's end while it runs.
double netDuration(const CalendarPlacement& placement);

void paint(QPainter& painter, const QRectF& frame, const CalendarPlacement& placement, bool active,
           const Store& store, Scheme scheme);

} // namespace EntryBlock

// The details card beside the entry the pointer rests on.
namespace HoverCard {

inline constexpr double width = 230;

struct Content {
    QString title;
    std::optional<QString> emoji;
    QColor colour;
    QString project;
    QString start;
    QString end;
    QString duration;
    std::optional<QString> amount; // with rates on, for a project with an hourly rate
    QString note;                  // empty: no note line
};
Content content(const Entry& entry, Moment now, const Store& store, bool ratesOn);

// The card's height for its content.
double height(const Content& content);
void paint(QPainter& painter, const QPointF& origin, const Content& content, Scheme scheme);

} // namespace HoverCard

// The application's cursor stack, with a count of what is pushed, so a test can see that every
// push is popped.
namespace CursorStack {
void pushResize();
void pop();
int depth();
} // namespace CursorStack

// The up-down resize cursor over a block's grab zones. It pushes the cursor once when the
// pointer enters a zone and pops it once when the pointer leaves the zone or the block, or the
// block disappears.
class EdgeCursor {
public:
    EdgeCursor() = default;
    EdgeCursor(const EdgeCursor&) = delete;
    EdgeCursor& operator=(const EdgeCursor&) = delete;
    ~EdgeCursor() { release(); }

    // The pointer is `d` below the top of the block `owner`, `height` tall; `enabled` says
    // whether its edges can be dragged.
    void moved(const QUuid& owner, double d, double height, bool enabled);
    // The pointer left the block, or the block is gone.
    void release();

    bool pushed() const { return m_pushed; }
    const QUuid& owner() const { return m_owner; }

private:
    bool m_pushed = false;
    QUuid m_owner;
};
