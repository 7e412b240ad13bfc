/*
 * Shows one project by id: an economy strip above its entries list while the rates extra is on, or
 * a placeholder when the store has no such project. build() adds or removes these three widgets as
 * the project and settings change, and refreshToolbar() updates only the toolbar buttons. The
 * constructor rebuilds on project changes in the Store and on changes to the rates settings. The
 * toolbar actions open the expenses or editor sheets, at most one of each, toggle archiving, or
 * confirm and delete the project.
 */
#include "journal/ProjectPage.h"

#include "journal/JournalNav.h"
#include "journal/Placeholder.h"
#include "journal/ProjectEditorSheet.h"
#include "kit/Confirmation.h"
#include "kit/ExpensesSheet.h"
#include "kit/ProjectEconomyStrip.h"
#include "model/Extra.h"
#include "platform/Language.h"
#include "platform/Settings.h"
#include "store/Store.h"

#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Runs the confirmation modally and reports true only when its confirm button was the one clicked;
// closing the box any other way counts as no.
bool askInBox(QWidget* parent, const QString& title, const QString& message)
{
    DestructiveConfirmation box(title, message, L("Удалить"), parent);
    box.exec();
    return box.clickedButton() == box.confirmButton();
}

} // namespace

ProjectPage::ProjectPage(Store& store, Defaults& defaults, JournalNav& nav, const QUuid& id,
                         QWidget* parent)
    : JournalPane(parent)
    , m_store(&store)
    , m_defaults(defaults)
    , m_nav(nav)
    , m_id(id)
    , m_column(new QVBoxLayout(this))
    , m_expensesButton(new ToolbarButton("Расходы", QStringLiteral("banknote"), "Расходы", this))
    , m_editButton(new ToolbarButton("Изменить проект", QStringLiteral("pencil"), nullptr, this))
    , m_archiveButton(new ToolbarButton("В архив", QStringLiteral("archive"), "В архив", this))
    , m_deleteButton(new ToolbarButton("Удалить проект", QStringLiteral("trash-2"), nullptr, this))
{
    // The four project buttons are parented to the page but not placed in its column; the header
    // takes them from toolbarWidgets().
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_deleteButton->setDestructive(true);
    m_expensesButton->setObjectName(QStringLiteral("expenses"));
    m_archiveButton->setObjectName(QStringLiteral("archive"));
    connect(m_expensesButton, &QToolButton::clicked, this, &ProjectPage::openExpenses);
    connect(m_editButton, &QToolButton::clicked, this, &ProjectPage::edit);
    connect(m_archiveButton, &QToolButton::clicked, this, &ProjectPage::toggleArchived);
    connect(m_deleteButton, &QToolButton::clicked, this, &ProjectPage::requestDelete);
    // The default confirmation; setConfirm can replace it, for example with a function that
    // answers without showing a box.
    m_confirm = [this](const QString& t, const QString& m) { return askInBox(this, t, m); };
    connect(&store, &Store::changed, this, [this](Store::Fields f) {
        if (!(f & Store::Field::projects)) return;
        // A project that appears or disappears changes the whole page; otherwise the toolbar.
        const bool found = m_store && m_store->project(m_id);
        // build keeps the rule that an entries list exists exactly when the project does, so a
        // mismatch means the project appeared or vanished.
        if (found != bool(m_entries))
            build();
        else
            refreshToolbar();
        emit headerChanged();
    });
    connect(&defaults, &Defaults::changed, this, [this](const QString& key) {
        // Both keys decide whether the strip and the expenses button exist, so a full build is
        // needed rather than a toolbar refresh.
        if (Settings::extra[Extra::rates].is(key) || Settings::ratesExpenses.is(key)) build();
    });
    build();
}

bool ProjectPage::ratesOn() const
{
    return Settings::get(m_defaults, Settings::extra[Extra::rates]);
}

bool ProjectPage::expensesOn() const
{
    return Settings::get(m_defaults, Settings::ratesExpenses);
}

void ProjectPage::build()
{
    // Without a store the page keeps whatever it last showed.
    if (!m_store) return;
    const std::optional<Project> project = m_store->project(m_id);
    const bool wantStrip = project && ratesOn();
    // The entries list keeps its state (search, selection) when only the strip comes or goes.
    if (m_entries && !project) {
        // The list's tool buttons are removed with it, since they hold its actions.
        for (QWidget* w : m_listTools)
            w->deleteLater();
        m_listTools.clear();
        // The focus proxy is cleared before the list it points to is deleted.
        setFocusProxy(nullptr);
        delete m_entries;
        m_entries = nullptr;
    }
    // The strip goes whenever it is no longer wanted, either because the project vanished or
    // because rates were turned off.
    if (m_strip && !wantStrip) {
        delete m_strip;
        m_strip = nullptr;
    }
    if (m_placeholder && project) {
        delete m_placeholder;
        m_placeholder = nullptr;
    }
    if (!project) {
        if (!m_placeholder) {
            m_placeholder =
                new Placeholder(QStringLiteral("folder"), "Проект не найден", m_store->language());
            m_column->addWidget(m_placeholder);
        }
    } else {
        if (wantStrip && !m_strip) {
            m_strip = new ProjectEconomyStrip(*m_store, m_id);
            // Index 0 keeps the strip above the entries whatever order they were created in.
            m_column->insertWidget(0, m_strip);
        }
        if (!m_entries) {
            // The list's title is fixed when the list is made; a later rename updates the page
            // title but not this one.
            const QString title =
                project->emoji ? *project->emoji + u' ' + project->name : project->name;
            m_entries = new EntriesList(*m_store, m_id, title);
            m_column->addWidget(m_entries, 1);
            connect(m_entries, &EntriesList::editRequested, this, &JournalPane::editRequested);
            connect(m_entries, &EntriesList::splitRequested, this, &JournalPane::splitRequested);
            connect(m_entries, &EntriesList::exportRequested, this, &JournalPane::exportRequested);
            // The page's keys go to its entries, as the journal's do.
            setFocusProxy(m_entries);
            connect(m_entries, &EntriesList::headerChanged, this, &JournalPane::headerChanged);
            // Each list action gets its own button; the buttons are kept in m_listTools and listed
            // first by toolbarWidgets().
            for (QAction* a : m_entries->toolbarActions()) {
                auto* b = new QToolButton(this);
                b->setAutoRaise(true);
                // Icons only: the project's own buttons need the header's room.
                b->setToolButtonStyle(Qt::ToolButtonIconOnly);
                b->setDefaultAction(a);
                m_listTools << b;
            }
        }
    }
    refreshToolbar();
    emit headerChanged();
}

void ProjectPage::refreshToolbar()
{
    const std::optional<Project> project = m_store ? m_store->project(m_id) : std::nullopt;
    // Expenses need both the rates extra and the expenses setting, the same condition
    // toolbarWidgets uses.
    m_expensesButton->setVisible(project && ratesOn() && expensesOn());
    m_editButton->setVisible(bool(project));
    m_deleteButton->setVisible(bool(project));
    m_archiveButton->setVisible(bool(project));
    if (project) {
        const char* text = project->isArchived() ? "Вернуть из архива" : "В архив";
        // The same text is passed for both title arguments.
        m_archiveButton->setTitle(text, text);
    }
}

QString ProjectPage::title() const
{
    const std::optional<Project> project = m_store ? m_store->project(m_id) : std::nullopt;
    if (!project) return L("Проект");
    // For example, emoji E and name Site give "E Site"; without an emoji only the name shows.
    return project->emoji ? *project->emoji + u' ' + project->name : project->name;
}

QString ProjectPage::subtitle() const
{
    return m_entries ? m_entries->subtitle() : QString();
}

QList<QWidget*> ProjectPage::toolbarWidgets() const
{
    // For a missing project build has already cleared the list tools, so the result is empty.
    QList<QWidget*> out = m_listTools;
    if (!m_store || !m_store->project(m_id)) return out;
    if (ratesOn() && expensesOn()) out << m_expensesButton;
    out << m_editButton << m_archiveButton << m_deleteButton;
    return out;
}

void ProjectPage::openExpenses()
{
    // The guarded pointer becomes null when the sheet deletes itself on close, which allows a new
    // one; while one is open a second click does nothing.
    if (!m_store || m_expenses) return;
    m_expenses = new ExpensesSheet(*m_store, m_id, nullptr, this);
    m_expenses->setAttribute(Qt::WA_DeleteOnClose);
    m_expenses->setWindowModality(Qt::WindowModal);
    // open() shows the sheet window-modally without blocking, unlike exec().
    m_expenses->open();
}

void ProjectPage::edit()
{
    if (!m_store || m_editor) return;
    const std::optional<Project> project = m_store->project(m_id);
    if (!project) return;
    // The sheet edits a snapshot of the project taken at this moment; saving goes through the
    // Store, whose change signal refreshes this page.
    m_editor = new ProjectEditorSheet(*m_store, m_defaults, project, QLocale::system(), this);
    m_editor->setAttribute(Qt::WA_DeleteOnClose);
    m_editor->open();
}

void ProjectPage::toggleArchived()
{
    if (!m_store) return;
    const std::optional<Project> project = m_store->project(m_id);
    // Flips the archived state; the Store's change signal then relabels the archive button.
    if (project) m_store->setArchived(!project->isArchived(), m_id);
}

void ProjectPage::requestDelete()
{
    if (!m_store) return;
    const std::optional<Project> project = m_store->project(m_id);
    if (!project) return;
    // The project's name is filled into the translated title, e.g. Site gives «Site» in quotes.
    const QString title = formatL("Удалить проект «%@»?", {project->name});
    if (!m_confirm(title, L("Проект попадёт в архив. Записи останутся в журнале, но без проекта.")))
        return;
    // Away from the page first, so its placeholder never shows in between.
    QPointer<Store> store = m_store;
    const QUuid id = m_id;
    m_nav.setSelection(SidebarItem(SidebarItem::journal));
    if (store) store->deleteProject(id);
}
