#pragma once

#include "journal/EntryMenu.h"

#include "kit/RowsView.h"
#include "model/Entry.h"

#include <QSet>
#include <QUuid>
#include <QWidget>
#include <optional>

class EntriesModel;
class EntryDelegate;
class QAction;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTimer;
class SearchField;
class Store;
class TextLine;

// The list view of the entries: header rows are passed over by the arrow keys, Delete and
// Backspace delete the selection, Return opens the selected entry.
class EntriesView : public RowsView {
    Q_OBJECT
public:
    using RowsView::RowsView;

signals:
    void deletePressed();
    void openPressed();

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent* e) override;
};

// The journal's entries grouped by day (all entries, or one project's): a search field, the
// day list with multiple selection and a floating bar for merging and deleting the selection,
// the entries' context menus, and the add and export actions. It keeps only view state; every
// change goes through the store, and the sheets it asks for are opened by its owner.
class EntriesList : public QWidget {
    Q_OBJECT
public:
    EntriesList(Store& store, std::optional<QUuid> projectID, QString title,
                QWidget* parent = nullptr);
    ~EntriesList() override;

    const QString& title() const { return m_title; }
    // "Всего …", or "Найдено: …, всего …" while searching; empty when nothing was tracked.
    QString subtitle() const;
    // Add an entry by hand, export: for the window's toolbar.
    QList<QAction*> toolbarActions() const;

    const std::optional<QUuid>& projectID() const { return m_projectID; }
    QString query() const;
    void setQuery(const QString& text);
    // The selected ids (entries removed elsewhere may linger; see liveSelection()).
    const QSet<QUuid>& selection() const { return m_selected; }
    // The selected ids whose entries still exist.
    QSet<QUuid> liveSelection() const;
    void setSelection(const QSet<QUuid>& ids);

    // The entry a new one by hand starts from: the last hour, in the list's project or the
    // project chosen for the next timer.
    Entry newEntry() const;
    // The context menu's items for a click at a viewport point (none on empty space and
    // day headers).
    QList<MenuAction> menuAt(const QPoint& viewportPos);
    void mergeSelected();
    void deleteSelected();
    // The selection bar's text, "Выбрано: N, всего …".
    QString selectionText() const;

    EntriesModel* model() const { return m_model; }
    EntriesView* view() const { return m_view; }
    QLineEdit* searchField() const { return m_search; }
    QWidget* selectionBar() const { return m_bar; }
    QPushButton* mergeButton() const { return m_merge; }
    QPushButton* deleteButton() const { return m_delete; }
    // The empty state shown instead of the list, or null while the list shows.
    QWidget* emptyState() const;
    QAction* addAction() const { return m_add; }
    QAction* exportAction() const { return m_export; }
    QTimer* ticker() const { return m_tick; }
    // Rows repainted by the last tick (tests).
    const QList<int>& lastTicked() const { return m_ticked; }

signals:
    // Title or subtitle changed.
    void headerChanged();
    // What the list asks its owner to open: the entry editor (`focusNote` puts the focus on the
    // comment), the split sheet, the export dialog narrowed to the list's project.
    void editRequested(const Entry& entry, bool isNew, bool focusNote);
    void splitRequested(const Entry& entry);
    void exportRequested(std::optional<QUuid> projectID);

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // The constructor's parts.
    QWidget* buildSearchRow();
    void setUpView();
    void connectView();
    QWidget* buildStack();
    void buildSelectionBar();
    void buildToolbarActions();
    void popUpMenu(const QPoint& viewportPos);
    void reloaded();
    QString computeSubtitle() const;
    void applySelection();
    void readSelection();
    void updateBar();
    void tick();
    void placeBar();
    void openEditor(const Entry& entry, bool focusNote);
    bool entriesInScope() const;

    Store& m_store;
    std::optional<QUuid> m_projectID;
    QString m_title;
    EntriesModel* m_model;
    EntriesView* m_view;
    EntryDelegate* m_delegate;
    SearchField* m_searchRow;
    QLineEdit* m_search;
    QStackedWidget* m_stack;
    QWidget* m_empty;
    QWidget* m_emptySearch;
    QWidget* m_bar;
    TextLine* m_barText;
    QPushButton* m_merge;
    QPushButton* m_delete;
    QAction* m_add;
    QAction* m_export;
    QTimer* m_tick;
    QSet<QUuid> m_selected;
    QString m_subtitle; // computed once per reload
    QList<int> m_ticked;
    bool m_applying = false;
};
