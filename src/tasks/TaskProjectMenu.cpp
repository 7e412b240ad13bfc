/*
 * Builds a task's project submenu: one item per project offered, each writing its choice to the
 * store while the store still exists.
 */
#include "tasks/TaskProjectMenu.h"

#include "platform/Language.h"
#include "store/Store.h"
#include "tasks/TaskEmoji.h"

#include <QPointer>

TaskMenuItem TaskProjectMenu::menu(const TodoTask& task, Store& store)
{
    QPointer<Store> s(&store);
    const QUuid id = task.id;
    // choose makes one action per project, with the store held weakly and the id and project
    // copied.
    const auto choose = [s, id](std::optional<QUuid> project) {
        return [s, id, project] {
            if (s) s->setProject(project, id);
        };
    };
    QList<TaskMenuItem> items;
    TaskMenuItem none;
    none.title = L("Без проекта");
    // "Без проекта" is checked when the task has no project.
    none.checked = !task.projectID;
    none.action = choose(std::nullopt);
    items.append(none);
    for (const Project& p : store.projects()) {
        // An archived project is listed only when it is the task's own, so its current choice
        // stays visible and checked.
        if (p.archivedAt && p.id != task.projectID) continue;
        TaskMenuItem item;
        item.title = EmojiText::text(p.emoji, p.name);
        item.checked = task.projectID == p.id;
        item.action = choose(p.id);
        items.append(item);
    }
    return TaskMenuItem::submenu(L("Проект"), items);
}
