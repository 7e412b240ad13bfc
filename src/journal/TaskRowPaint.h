#pragma once

#include "model/Project.h"
#include "model/TodoTask.h"
#include "platform/Moment.h"

#include <QHash>
#include <QRect>
#include <optional>

class AppLanguage;
class QPainter;
class QWidget;
class Store;

// What a row of the tasks list shows, worked out from its task and its state. The painted rows
// of the list and a live TaskListRow are both drawn from it by the one function below, so they
// cannot look otherwise.
struct TaskRowLook {
    // The parts of a row that take the pointer.
    enum class Part { none, check, project, due, emoji, start };

    QString title;        // the emoji and the title
    bool done = false;    // struck through and secondary, without start or due
    bool checked = false; // the check shows done: done, or its completion waits
    int priority = 0;
    std::optional<Project> project; // the task's project, when the store has it
    bool projectShown = false;      // the project line under the title
    std::optional<Moment> due;
    std::optional<int> dueMinutes;
    bool dueShown = false;   // the due caption, or the calendar icon without a due
    bool emojiShown = false; // the emoji button (it keeps its place while not drawn)
    bool startShown = false; // the start button (an open task's; it keeps its place too)
    Moment now;
    const AppLanguage* language = nullptr;
    // A live check's completion ring: its scale and opacity (none on a painted row).
    double ringScale = 1;
    double ringOpacity = 0;
    // The part under the pointer: its icon is drawn brighter.
    Part hovered = Part::none;

    QString dueText() const;
};

// What every row of the list shares: the due-dates extra, the projects and the moment. Read
// once for the list, it makes each row's look.
class TaskRowContext {
public:
    // `manyRows`: the projects are indexed once, for the list's looks; one row's look finds its
    // project in the store.
    TaskRowContext(const Store& store, bool dueOn, bool manyRows = true);
    // A row's look in its state: under the pointer, its completion waiting, a picker open.
    TaskRowLook look(const TodoTask& task, bool hover = false, bool checking = false,
                     bool pickingEmoji = false, bool pickingDue = false) const;

private:
    bool m_dueOn;
    const Store* m_store;
    bool m_indexed;
    QHash<QUuid, Project> m_projects;
    Moment m_now;
    const AppLanguage* m_language;
};

namespace TaskRowPaint {

// Where the parts of a row `width` wide sit, and its height.
struct Places {
    QRect check;
    QRect title;
    QRect project; // empty while not shown
    QRect due;     // empty while not shown
    QRect emoji;
    QRect start; // empty for a done task
    int height = 0;
};
Places places(const TaskRowLook& look, int width);
int height(const TaskRowLook& look);
// The width a row takes with its title whole.
int naturalWidth(const TaskRowLook& look);
// Draws the row into `rect` in the colours of `scheme`'s palette.
void paint(QPainter& p, const TaskRowLook& look, const QRect& rect, const QWidget* scheme);

} // namespace TaskRowPaint
