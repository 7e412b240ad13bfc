#pragma once

#include "journal/EntrySheets.h"
#include "journal/JournalPane.h"
#include "model/Feature.h"
#include "model/Project.h"
#include "model/SidebarItem.h"

#include <QHash>
#include <QWidget>
#include <functional>
#include <optional>

class Defaults;
class JournalNav;
class QListWidget;
class QListWidgetItem;
class QSplitter;
class QStackedLayout;
class Store;
class TextLine;
class UndoBar;

// The journal window's content: the sidebar of pages on the left, the selected page on the
// right under its title, subtitle and toolbar, and the undo bar over the bottom edge.
class JournalView : public QWidget {
    Q_OBJECT
public:
    // Builds the page for a sidebar item. Pages without a factory show their title only.
    using PaneFactory = std::function<JournalPane*(const SidebarItem& item)>;

    JournalView(Store& store, Defaults& defaults, JournalNav& nav, QWidget* parent = nullptr);

    // Later pages register here (tasks, notes, report, settings, archive, project).
    void setPaneFactory(SidebarItem::Case page, PaneFactory factory);
    // The sheets the pages ask for (the entries list, the day calendar and the project pages:
    // editor, split sheet, export). By default the entry editor and the split sheet over this
    // view's window. The page shown asks for the sheets of the moment: sheets set after it was
    // made reach it without making it again.
    void setEntrySheets(EntrySheets sheets);
    const EntrySheets& entrySheets() const { return m_sheets; }

    JournalPane* pane() const { return m_pane; }
    // Gives the keyboard to the page: to the widget it names as its focus proxy (the entries
    // list, the notes list), else to the page itself.
    void focusPage();
    QListWidget* sidebar() const { return m_sidebar; }
    UndoBar* undoBar() const { return m_undo; }
    // The sidebar's rows as shown: the title of each row, "Проекты" for the section header.
    QStringList sidebarTitles() const;
    // The header's texts.
    QString shownTitle() const;
    QString shownSubtitle() const;
    // The entry editor and the split sheet, each presented over `host`'s window while `host`
    // exists; no export.
    static EntrySheets standardSheets(Store& store, QWidget* host);
    // The title of a page, as the window and the page header show it.
    static QString titleFor(const std::optional<SidebarItem>& item, const QList<Project>& projects);
    // Loads what the window's first open would load while the user waits: once per process,
    // the fonts of the header, the sidebar and the entries list with the glyphs they draw, the
    // emoji font, the date formats of the day titles and times, the sidebar's and toolbar's
    // drawings; and while the entries page shows the list, the list's rows (see
    // EntriesModel::prepare). For a quiet moment after the start; it shows nothing and makes
    // no widget.
    static void warmUp(Store& store);

    static constexpr int sidebarMin = 190;
    static constexpr int sidebarIdeal = 210;
    static constexpr int sidebarMax = 280;

signals:
    // The sidebar's "Новый проект" row was clicked.
    void newProjectRequested();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    // The constructor's parts.
    QWidget* buildSidebar();
    QWidget* buildDetail();
    QWidget* buildHeader();
    void addStandardPages();
    void connectSidebar();
    void follow();
    void rebuildSidebar();
    void syncSidebar();
    void showPage();
    void connectPane();
    void refreshHeader();
    void placeUndoBar();
    bool featureOn(Feature feature) const;

    Store& m_store;
    Defaults& m_defaults;
    JournalNav& m_nav;
    QHash<int, PaneFactory> m_factories;
    EntrySheets m_sheets;
    QSplitter* m_split;
    QListWidget* m_sidebar;
    QWidget* m_detail;
    TextLine* m_title;
    TextLine* m_subtitle;
    QWidget* m_toolbar;
    QStackedLayout* m_paneHolder;
    JournalPane* m_pane = nullptr;
    std::optional<SidebarItem> m_panePage;
    UndoBar* m_undo;
    bool m_syncing = false;
};
