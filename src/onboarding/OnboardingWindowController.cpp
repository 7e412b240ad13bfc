/*
 * OnboardingWindow is a fixed-size top-level window that hosts one OnboardingView at a time and
 * signals when it closes. The controller makes that window on the first show, fills it with a new
 * view, and rebuilds the view after a language change, deferring the rebuild to the event loop. On
 * every close it stores the onboarding as done and emits finished after finishDelay seconds
 * through the scheduler.
 */
#include "onboarding/OnboardingWindowController.h"

#include "kit/NotchColors.h"
#include "onboarding/OnboardingView.h"
#include "platform/Language.h"
#include "platform/Scheduler.h"
#include "platform/Settings.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

// ---- OnboardingWindow

OnboardingWindow::OnboardingWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    setFixedSize(OnboardingView::pageWidth, OnboardingView::pageHeight);
    // A close only hides the window, so the controller's guarded pointer stays valid across
    // closes.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void OnboardingWindow::setView(OnboardingView* view)
{
    OnboardingView* old = m_view;
    m_view = view;
    view->setParent(this);
    view->setGeometry(rect());
    view->show();
    setWindowTitle(L("Знакомство с Tavrine"));
    // The old view is hidden at once but deleted later, so a control still handling its own signal
    // survives until that returns.
    if (old) {
        // The change may come from a control of the old content (the language menu).
        old->hide();
        old->deleteLater();
    }
}

void OnboardingWindow::closeEvent(QCloseEvent* e)
{
    emit closing();
    // Accepting lets the close go on as a hide.
    e->accept();
}

void OnboardingWindow::mousePressEvent(QMouseEvent* e)
{
    // A press that no control took moves the window.
    if (e->button() == Qt::LeftButton && windowHandle()) {
        // windowHandle() is checked because a widget without a native window has none.
        windowHandle()->startSystemMove();
        e->accept();
        return;
    }
    QWidget::mousePressEvent(e);
}

void OnboardingWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), NotchPaper::color(Theme::schemeOf(this)));
}

// ---- OnboardingWindowController

OnboardingWindowController::OnboardingWindowController(const OnboardingDeps& deps, QObject* parent)
    : QObject(parent)
    , m_deps(deps)
{
    connect(&deps.language, &AppLanguage::changed, this, &OnboardingWindowController::rebuildSoon);
}

OnboardingWindowController::~OnboardingWindowController()
{
    // A guarded pointer reads null if the window is already gone, and deleting null does nothing.
    delete m_window.data();
}

OnboardingView* OnboardingWindowController::view() const
{
    return m_window ? m_window->view() : nullptr;
}

void OnboardingWindowController::show()
{
    if (!m_window) {
        m_window = new OnboardingWindow;
        build();
        connect(m_window, &OnboardingWindow::closing, this,
                &OnboardingWindowController::windowWillClose);
        // Centred on the primary screen once, at creation; later shows keep wherever the window
        // was moved.
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = m_window->frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            m_window->move(frame.topLeft());
        }
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void OnboardingWindowController::build()
{
    auto* view = new OnboardingView(m_deps);
    // "Start" closes the window, which goes through closing and so marks the onboarding done.
    connect(view, &OnboardingView::start, m_window, &QWidget::close);
    m_window->setView(view);
}

void OnboardingWindowController::windowWillClose()
{
    Settings::set(m_deps.defaults, Settings::onboardingDone, true);
    // The guarded pointer skips the emit if the controller is destroyed before the delay runs out.
    QPointer<OnboardingWindowController> self(this);
    m_deps.scheduler.after(finishDelay, [self] {
        if (self) emit self->finished();
    });
}

void OnboardingWindowController::rebuildSoon()
{
    // The language menu that changed the language belongs to the content about to go.
    if (!m_window || m_rebuildQueued) return;
    // The flag folds several changes in one pass into a single rebuild.
    m_rebuildQueued = true;
    // Deferred to the next event-loop pass, so the view whose picker emitted the change is not
    // replaced inside its own signal.
    QTimer::singleShot(0, this, [this] {
        m_rebuildQueued = false;
        if (m_window) build();
    });
}
