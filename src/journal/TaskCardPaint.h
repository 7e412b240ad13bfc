#pragma once

#include "journal/core/TaskLayout.h"
#include "model/Project.h"
#include "model/TodoTask.h"
#include "platform/Moment.h"

#include <QHash>
#include <QRect>
#include <QStringList>
#include <optional>

class AppLanguage;
class QPainter;
class QWidget;
class Store;

// What a card of the board shows, worked out from its task and its state. The painted cards of a
// column and a live TaskCard are both drawn from it by the one function below, so they cannot
// look otherwise.
struct TaskCardLook {
    QString title;     // the emoji and the title
    bool done = false; // done, or its completion waits: struck through and secondary
    bool hover = false;
    bool running = false;
    // The chips: what the column's own grouping does not already say.
    std::optional<Project> project;
    int priority = 0;          // a chip above 0
    std::optional<Moment> due; // the caption beside the chips
    std::optional<int> dueMinutes;
    Moment now;
    const AppLanguage* language = nullptr;
    // The hover button under the pointer (an index of buttons()), -1 for none.
    int hoveredButton = -1;

    // The chips' texts in order ("Идёт", the project, the priority) and the due caption.
    QStringList chipTexts() const;
    QString dueText() const;
    // The hover buttons' icons, left to right; none without hover.
    QStringList buttons() const;
};

// What every card of a board shares: the layout, the due-dates extra, the running entry, the
// projects and the moment. Read once for a column, it makes each card's look.
class TaskCardContext {
public:
    // `manyCards`: the projects are indexed once, for a column's looks; one card's look finds
    // its project in the store.
    TaskCardContext(const Store& store, TaskLayout layout, bool dueOn, bool manyCards = true);
    TaskCardLook look(const TodoTask& task, bool checking, bool hover) const;

private:
    TaskLayout m_layout;
    bool m_dueOn;
    std::optional<QString> m_runningTitle;
    std::optional<QUuid> m_runningProject;
    const Store* m_store;
    bool m_indexed;
    QHash<QUuid, Project> m_projects;
    Moment m_now;
    const AppLanguage* m_language;
};

namespace TaskCardPaint {

// The height of a title in a card's room `width` wide (three lines at most), and the same as the
// title's document, which draws it, lays it out: slower, and always the same.
int titleHeight(const QString& title, int width);
int titleDocumentHeight(const QString& title, int width);
// The height of a card `width` wide.
int height(const TaskCardLook& look, int width);
// Where hover button `index` of buttons() sits on a card of `size`.
QRect buttonRect(const TaskCardLook& look, QSize size, int index);
// Draws the card into `rect` in the colours of `scheme`'s palette.
void paint(QPainter& p, const TaskCardLook& look, const QRect& rect, const QWidget* scheme);

// A chip as a card draws it: its place in the chips row and its text, ended with "…" where the
// row cannot hold every chip and the due caption at their whole widths.
struct ChipPlace {
    QRect rect;
    QString text;
};
// The width of the chips row of a card `width` wide.
int chipsRowWidth(int width);
// The chips of a card `width` wide, in the coordinates of its chips row.
QList<ChipPlace> chips(const TaskCardLook& look, int width);

} // namespace TaskCardPaint
