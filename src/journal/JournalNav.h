#pragma once

#include "model/SidebarItem.h"

#include <QObject>
#include <optional>

// The journal window's one shared selection: the page it shows. Nothing selected means the
// entries page. Kept in memory only, so every launch starts on the entries page.
class JournalNav : public QObject {
    Q_OBJECT
public:
    explicit JournalNav(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    const std::optional<SidebarItem>& selection() const { return m_selection; }
    // Announces every write, also of the value already selected (a new window titles itself
    // from that announcement).
    void setSelection(std::optional<SidebarItem> item)
    {
        m_selection = std::move(item);
        emit selectionChanged(m_selection);
    }
    // The page shown: the selection, or the entries page when nothing is selected.
    SidebarItem page() const { return m_selection.value_or(SidebarItem::journal); }

signals:
    void selectionChanged(const std::optional<SidebarItem>& selection);

private:
    std::optional<SidebarItem> m_selection = SidebarItem(SidebarItem::journal);
};
