/*
 * Builds context menus as plain MenuAction lists, either for one entry or for a multi-entry
 * selection, and turns such a list into QMenu actions. items() asks the store once, while
 * building, whether the entry is closed, pinned or has neighbours; that decides which items appear
 * and which are enabled. Each action captures only ids and values plus a QPointer to the store.
 * When it runs it reaches the store again, and it does nothing if the store has been destroyed.
 * fill() connects every item to its action with the menu as the context object.
 */
#include "journal/EntryMenu.h"

#include "platform/Language.h"
#include "store/Store.h"

#include <QMenu>

namespace {

// Uses the store's name for the project when the entry has no title of its own.
QString neighbourName(const Store& store, const Entry& e)
{
    return e.title.isEmpty() ? store.name(e.projectID) : e.title;
}

} // namespace

namespace EntryMenu {

void continueEntry(Store& store, const Entry& entry)
{
    store.start(entry.title, entry.projectID, Given<double>(), entry.emoji);
}

QList<MenuAction> items(const Entry& entry, Store& store, const Sheets& sheets)
{
    QList<MenuAction> out;
    const bool closed = store.isClosed(entry);
    const bool finished = !entry.isRunning();
    const QUuid id = entry.id;
    QPointer<Store> target(&store);
    // Wraps a store call so that it runs only while the QPointer still points at a live Store.
    const auto act = [target](std::function<void(Store&)> f) {
        return [target, f = std::move(f)] {
            if (target) f(*target);
        };
    };

    // Both labels call the same sheets.edit callback; only the wording differs for a closed entry.
    out.append({closed ? L("Открыть…") : L("Изменить…"), true, false, false, sheets.edit});
    if (!closed)
        out.append({entry.note.isEmpty() ? L("Добавить комментарий…") : L("Изменить комментарий…"),
                    true, false, false, sheets.editNote});
    // Continue, pin or unpin, split and merge are offered only for a finished entry. A running one
    // gets edit, comment (when not closed) and delete.
    if (finished) {
        out.append({L("Продолжить"), true, false, false, act([id](Store& s) {
                        // The entry is fetched again by id when the item runs, so the copy the
                        // menu was built from is not used. If the entry is gone, nothing starts.
                        if (const auto e = s.entry(id)) continueEntry(s, *e);
                    })});
        const QString title = entry.title;
        const std::optional<QUuid> project = entry.projectID;
        // Unpin is chosen over pin when the pair is already pinned. Pinning also needs canPin()
        // and a title or a project, so an entry with neither gets no pin item.
        if (store.isPinned(title, project)) {
            out.append({L("Открепить"), true, false, false,
                        act([title, project](Store& s) { s.unpin(title, project); })});
        } else if (store.canPin() && (!title.isEmpty() || project)) {
            const std::optional<QString> emoji = entry.emoji;
            out.append({L("Закрепить"), true, false, false,
                        act([title, project, emoji](Store& s) { s.pin(title, project, emoji); })});
        }
        out.append(MenuAction::line());
        // Split stays in the menu for a closed entry but is disabled.
        out.append({L("Разделить…"), !closed, false, false, sheets.split});
        if (!closed) {
            const Store::Neighbors n = store.neighbors(id);
            // Gives at most two merge items, the earlier neighbour first; a missing neighbour adds
            // nothing.
            for (const std::optional<Entry>& other : {n.earlier, n.later}) {
                if (!other) continue;
                const QUuid otherId = other->id;
                out.append({formatL("Склеить с «%@»", {neighbourName(store, *other)}), true, false,
                            false, act([id, otherId](Store& s) { s.mergeEntries(id, otherId); })});
            }
        }
    }
    out.append(MenuAction::line());
    // Delete is present for every entry, marked destructive, and disabled when the entry is
    // closed.
    out.append({L("Удалить"), !closed, true, false,
                act([id](Store& s) { s.deleteEntries(QSet<QUuid>{id}); })});
    return out;
}

QList<MenuAction> selectionItems(const QSet<QUuid>& ids, Store& store,
                                 const std::function<void()>& clear)
{
    QPointer<Store> target(&store);
    QList<MenuAction> out;
    // Whether merge is enabled is decided when the menu is built. clear runs before the store
    // call, even if the store is gone by then.
    out.append({L("Склеить"), store.canMerge(ids), false, false, [target, ids, clear] {
                    if (clear) clear();
                    if (target) target->mergeEntries(ids);
                }});
    out.append(MenuAction::line());
    // The count is taken at build time, so three ids read "Удалить выбранные: 3".
    out.append({formatL("Удалить выбранные: %@", {QString::number(ids.size())}), true, true, false,
                [target, ids, clear] {
                    if (clear) clear();
                    if (target) target->deleteEntries(ids);
                }});
    return out;
}

void fill(QMenu* menu, const QList<MenuAction>& items)
{
    for (const MenuAction& item : items) {
        if (item.separator) {
            menu->addSeparator();
            continue;
        }
        QAction* a = menu->addAction(item.title);
        a->setEnabled(item.enabled);
        // Only destructive items get the "destructive" dynamic property; the others do not carry
        // it at all.
        if (item.destructive) a->setProperty("destructive", true);
        const std::function<void()> run = item.run;
        // The menu is the context object, so the connection ends with the menu; an empty run does
        // nothing.
        QObject::connect(a, &QAction::triggered, menu, [run] {
            if (run) run();
        });
    }
}

} // namespace EntryMenu
