#pragma once

#include "model/Project.h"
#include "platform/Moment.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

class AppLanguage;
class Store;

// The archive page's rows without their widgets: what each shows, and what restoring or
// erasing it does to the store.
namespace ArchiveRows {

// What a row stands for.
enum class Kind { archivedProject, deletedProject, entry, expense, task, note };

struct Row {
    Kind kind = Kind::entry;
    QUuid id;
    QString title;
    QString detail;
    // The dot's colour: the project's; none for the neutral dot (a note, a record without a
    // project).
    std::optional<ProjectColor> dot;

    // Only an archived project opens (on its own page).
    bool canOpen() const { return kind == Kind::archivedProject; }
    bool operator==(const Row&) const = default;
};

struct Section {
    const char* key; // the Russian title, translated by the page
    QList<Row> rows;
};

// The sections with rows, in the page's order: "Проекты" (archived, then deleted), "Записи",
// "Расходы", "Задачи", "Заметки". Dates, durations and amounts read in `language`.
QList<Section> sections(const Store& store, const AppLanguage& language);

// A detail's date: "5 мая, 14:30".
QString dateText(const AppLanguage& language, Moment moment);

// The row's restore button: the thing goes back where it was.
void restore(Store& store, const Row& row);
// The row's erase, once confirmed: the thing goes for good.
void erase(Store& store, const Row& row);

} // namespace ArchiveRows
