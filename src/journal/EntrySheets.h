#pragma once

#include "model/Entry.h"

#include <QObject>
#include <QUuid>
#include <functional>
#include <optional>

// The sheets the entries' pages ask their window for: the entry editor (`focusNote` puts the
// focus on the comment), the split sheet, and the export dialog narrowed to the page's project
// when it has one. The window supplies them; an empty one does nothing.
struct EntrySheets {
    std::function<void(const Entry& entry, bool isNew, bool focusNote)> edit;
    std::function<void(const Entry& entry)> split;
    std::function<void(std::optional<QUuid> projectID)> exportEntries;
};

// Opens `sheets` when `page` asks for them through its editRequested, splitRequested and
// exportRequested signals, for as long as the page exists.
template <class Page> void openSheets(Page* page, const EntrySheets& sheets)
{
    QObject::connect(page, &Page::editRequested, page,
                     [sheets](const Entry& entry, bool isNew, bool focusNote) {
                         if (sheets.edit) sheets.edit(entry, isNew, focusNote);
                     });
    QObject::connect(page, &Page::splitRequested, page, [sheets](const Entry& entry) {
        if (sheets.split) sheets.split(entry);
    });
    QObject::connect(page, &Page::exportRequested, page, [sheets](std::optional<QUuid> projectID) {
        if (sheets.exportEntries) sheets.exportEntries(projectID);
    });
}
