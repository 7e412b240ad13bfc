#pragma once

#include "journal/EntriesList.h"
#include "journal/JournalPane.h"
#include "journal/ProjectEditorSheet.h"
#include "kit/ExpensesSheet.h"

#include <QPointer>
#include <QUuid>
#include <functional>

class Defaults;
class ExpensesSheet;
class JournalNav;
class Placeholder;
class ProjectEconomyStrip;
class ProjectEditorSheet;
class QVBoxLayout;
class Store;
class ToolbarButton;

// The page of one project: its economy (while the rates extra is on) above its entries, and the
// toolbar that opens its expenses, edits, archives or restores and deletes it. An id that names
// no project shows "Проект не найден" and offers nothing.
class ProjectPage : public JournalPane {
    Q_OBJECT
public:
    // Asks the user to confirm a deletion (title, message); a message box unless replaced.
    using Confirm = std::function<bool(const QString& title, const QString& message)>;

    ProjectPage(Store& store, Defaults& defaults, JournalNav& nav, const QUuid& id,
                QWidget* parent = nullptr);

    QString title() const override;
    QString subtitle() const override;
    QList<QWidget*> toolbarWidgets() const override;

    void setConfirm(Confirm confirm) { m_confirm = std::move(confirm); }

    // The toolbar's actions.
    void openExpenses();
    void edit();
    void toggleArchived();
    void requestDelete();

    // Null while not shown / not applicable.
    EntriesList* entries() const { return m_entries; }
    Placeholder* placeholder() const { return m_placeholder; }
    ProjectEditorSheet* editorSheet() const { return m_editor; }
    ExpensesSheet* expensesSheet() const { return m_expenses; }
    ToolbarButton* editButton() const { return m_editButton; }
    ToolbarButton* deleteButton() const { return m_deleteButton; }

private:
    void build();
    void refreshToolbar();
    bool ratesOn() const;
    bool expensesOn() const;

    QPointer<Store> m_store;
    Defaults& m_defaults;
    JournalNav& m_nav;
    QUuid m_id;
    Confirm m_confirm;
    QVBoxLayout* m_column;
    EntriesList* m_entries = nullptr;
    ProjectEconomyStrip* m_strip = nullptr;
    Placeholder* m_placeholder = nullptr;
    QPointer<ProjectEditorSheet> m_editor;
    QPointer<ExpensesSheet> m_expenses;
    QList<QWidget*> m_listTools;
    ToolbarButton* m_expensesButton;
    ToolbarButton* m_editButton;
    ToolbarButton* m_archiveButton;
    ToolbarButton* m_deleteButton;
};
