#include "journal/JournalWindowController.h"

#include "journal/ArchiveView.h"
#include "journal/JournalNav.h"
#include "journal/JournalView.h"
#include "journal/JournalWindow.h"
#include "journal/NotesPage.h"
#include "journal/ProjectEditorSheet.h"
#include "journal/ProjectPage.h"
#include "journal/SettingsPage.h"
#include "platform/Language.h"
#include "store/Store.h"

#include <QApplication>
#include <QTimer>

JournalWindowController::JournalWindowController(Deps deps, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps))
    , m_nav(new JournalNav(this))
{
    // The title follows the page, the projects (names and emoji) and the language; it is set
    // on the next turn, never from inside the change.
    connect(m_nav, &JournalNav::selectionChanged, this, &JournalWindowController::retitleSoon);
    connect(&m_deps.store, &Store::changed, this, [this](Store::Fields f) {
        if (f & Store::Field::projects) retitleSoon();
    });
    connect(&m_deps.language, &AppLanguage::changed, this, &JournalWindowController::retitleSoon);
}

JournalWindowController::~JournalWindowController()
{
    delete m_window;
}

void JournalWindowController::show(std::optional<SidebarItem> page)
{
    if (page) m_nav->setSelection(page);
    if (!m_window) {
        build();
        // Announced again so the new window takes its title.
        m_nav->setSelection(m_nav->selection());
    }
    // The window maps with its title: the taskbar and the window manager never see it untitled.
    retitle();
    setRegular(true);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    // However it was opened, the page takes the keyboard: the arrows, Return and Ctrl+F work
    // without a click into it first.
    m_view->focusPage();
}

void JournalWindowController::build()
{
    m_window = new JournalWindow(m_deps.defaults, m_deps.fillMenu);
    m_view = new JournalView(m_deps.store, m_deps.defaults, *m_nav);
    m_window->setCentralWidget(m_view);
    m_window->setMinimumSize(m_view->minimumSize());
    m_window->placeFirstTime();
    connect(m_window, &JournalWindow::closing, this, [this] {
        // Back to the panel alone once the close has run its course.
        QTimer::singleShot(0, this, [this] {
            if (!m_window || !m_window->isVisible()) setRegular(false);
        });
    });
    registerPages();
    if (onViewBuilt) onViewBuilt(*m_view);
}

void JournalWindowController::registerPages()
{
    JournalView& view = *m_view;
    view.setPaneFactory(SidebarItem::notes, [this](const SidebarItem&) -> JournalPane* {
        return new NotesPage(m_deps.store);
    });
    view.setPaneFactory(SidebarItem::project, [this](const SidebarItem& item) -> JournalPane* {
        return new ProjectPage(m_deps.store, m_deps.defaults, *m_nav, item.projectId());
    });
    view.setPaneFactory(SidebarItem::archive, [this](const SidebarItem&) -> JournalPane* {
        auto* archive = new ArchiveView(m_deps.store);
        connect(archive, &ArchiveView::pageRequested, m_nav,
                [nav = m_nav](const SidebarItem& item) { nav->setSelection(item); });
        return archive;
    });
    view.setPaneFactory(SidebarItem::settings, [this](const SidebarItem&) -> JournalPane* {
        SettingsPage::Deps deps{
            m_deps.defaults,         m_deps.language,        m_deps.applyDisplayMode, &m_deps.shell,
            m_deps.googleConfigured, m_deps.integrationRows, m_deps.autoReportOptions};
        return new SettingsPage(std::move(deps));
    });
    connect(&view, &JournalView::newProjectRequested, this, [this] {
        if (!m_window) return;
        auto* sheet = new ProjectEditorSheet(m_deps.store, m_deps.defaults, std::nullopt,
                                             QLocale::system(), m_window);
        connect(sheet, &ProjectEditorSheet::created, m_nav, [nav = m_nav](const Project& p) {
            nav->setSelection(SidebarItem::forProject(p.id));
        });
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->open();
    });
}

void JournalWindowController::retitleSoon()
{
    if (m_titleQueued) return;
    m_titleQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_titleQueued = false;
        retitle();
    });
}

void JournalWindowController::retitle()
{
    if (!m_window) return;
    m_window->setWindowTitle(JournalView::titleFor(m_nav->selection(), m_deps.store.projects()));
}

void JournalWindowController::setRegular(bool regular)
{
    if (m_regular == regular) return;
    m_regular = regular;
    emit regularChanged(regular);
}
