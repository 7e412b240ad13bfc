#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>
#include <functional>

class QMenu;
class Store;
struct Entry;

// One item of a context menu as plain data, so that the menu can be built, inspected and
// triggered without showing it.
struct MenuAction {
    QString title;
    bool enabled = true;
    bool destructive = false;
    bool separator = false;
    std::function<void()> run;

    static MenuAction line() { return MenuAction{{}, true, false, true, {}}; }
};

namespace EntryMenu {

// What the menu's owner opens for the entry: the editor, the editor with the comment focused,
// and the split sheet.
struct Sheets {
    std::function<void()> edit;
    std::function<void()> editNote;
    std::function<void()> split;
};

// The context menu of one entry, evaluated against the store now. Every action reaches the
// store by id when it runs, so a menu left open does not act on a stale copy.
QList<MenuAction> items(const Entry& entry, Store& store, const Sheets& sheets);
// The menu for two or more selected entries: merge, delete. `clear` runs first (the list
// empties its selection).
QList<MenuAction> selectionItems(const QSet<QUuid>& ids, Store& store,
                                 const std::function<void()>& clear);

// Starts a new timer like the entry: its trimmed title, project and emoji, through the
// store's start (which ends a running timer without its click).
void continueEntry(Store& store, const Entry& entry);

// Fills a menu with the items (separators, destructive items marked).
void fill(QMenu* menu, const QList<MenuAction>& items);

} // namespace EntryMenu
