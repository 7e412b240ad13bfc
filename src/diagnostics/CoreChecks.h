#pragma once

#include "platform/Moment.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

class Store;

// The self-check lines that the diagnostic modes print for the day calendar and the task
// board: each label with whether it held. The modes print them; the lines here only compute.
struct CheckLine {
    QString label;
    bool ok = false;
    bool operator==(const CheckLine&) const = default;
};

namespace CoreChecks {

// The placement and drag checks of the day calendar, on fixture entries of the given day
// (never stored), in their printing order: seventeen lines, the last two on the grab rule.
QList<CheckLine> calendar(const Interval& day);

// The task board checks: adds the task "Доска" to the store and walks it through the kanban
// columns and onto the priority, project and due boards, by the columns' own drop actions
// at the store's present moment; then checks the due board's completeness. Nine lines, in
// printing order; all nine false when the task cannot be found after adding it. `client` is the
// project whose column the task is dropped on. The task stays in the store (the caller
// removes it after its snapshots).
struct TaskBoardRun {
    QList<CheckLine> lines;
    std::optional<QUuid> task; // the fixture task, when found
};
TaskBoardRun taskBoard(Store& store, std::optional<QUuid> client, const icu::Calendar& calendar);

} // namespace CoreChecks
