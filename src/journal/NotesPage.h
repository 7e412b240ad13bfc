#pragma once

#include "journal/JournalPane.h"

#include <QPointer>
#include <QUuid>
#include <optional>

class NoteEditor;
class Placeholder;
class QListWidget;
class QStackedLayout;
class Store;
class ToolbarButton;

// The journal's notes: the list of all notes, the latest changed first, beside the editor of the
// selected note. The page holds the note it has open in the store's held notes, so that the
// notch's clean-up of blank notes leaves it alone; its own clean-ups likewise pass over a blank
// note that the notch has open. Blank notes are dropped when another note is selected, when a
// note is created and when the page goes.
class NotesPage : public JournalPane {
    Q_OBJECT
public:
    explicit NotesPage(Store& store, QWidget* parent = nullptr);
    ~NotesPage() override;

    QString title() const override;
    QString subtitle() const override;
    QList<QWidget*> toolbarWidgets() const override;

    const std::optional<QUuid>& selection() const { return m_selection; }
    // What a click on a row does.
    void select(std::optional<QUuid> id);
    // "Новая заметка".
    void create();
    // "Удалить" (the toolbar's acts on the selection, a row's menu on its note).
    void remove(const QUuid& id);

    QListWidget* list() const { return m_list; }
    // The ids of the listed rows, in order.
    QList<QUuid> listedIds() const;
    // Null while the placeholder shows.
    NoteEditor* editor() const { return m_editor; }
    Placeholder* placeholder() const { return m_placeholder; }
    ToolbarButton* deleteButton() const { return m_delete; }

    static constexpr int listWidth = 260;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void setSelection(std::optional<QUuid> id);
    void reloadList();
    void selectRow();
    void showDetail();
    void refreshPlaceholder();

    QPointer<Store> m_store;
    std::optional<QUuid> m_selection;
    bool m_editorFocused = false;
    bool m_shown = false;
    bool m_syncing = false;
    QListWidget* m_list;
    QStackedLayout* m_detail;
    Placeholder* m_placeholder;
    NoteEditor* m_editor = nullptr;
    ToolbarButton* m_new;
    ToolbarButton* m_delete;
};
