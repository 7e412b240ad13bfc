#pragma once

#include <QHashFunctions>
#include <QUuid>

// The identity of one journal page: a fixed page, or the page of one project. Serves as the
// tag of a sidebar row and as the page the journal window is asked to show.
class SidebarItem {
public:
    // In the sidebar's order.
    enum Case { journal, tasks, notes, report, settings, archive, project };

    constexpr SidebarItem(Case c)
        : m_case(c)
    {
    }
    static SidebarItem forProject(const QUuid& id) { return SidebarItem(project, id); }

    constexpr Case value() const { return m_case; }
    // The project's id for `project`; null for the fixed pages.
    const QUuid& projectId() const { return m_project; }

    bool operator==(const SidebarItem& other) const
    {
        return m_case == other.m_case && (m_case != project || m_project == other.m_project);
    }

private:
    SidebarItem(Case c, const QUuid& id)
        : m_case(c)
        , m_project(id)
    {
    }

    Case m_case;
    QUuid m_project;
};

inline size_t qHash(const SidebarItem& item, size_t seed = 0)
{
    return item.value() == SidebarItem::project
               ? qHashMulti(seed, int(item.value()), item.projectId())
               : qHash(int(item.value()), seed);
}
