#include "app/MainMenu.h"

#include "kit/UndoBar.h"
#include "platform/Language.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {

// The edit commands go to the widget with the keyboard focus, or the nearest of its parents
// that knows the command (QLineEdit, QTextEdit, QPlainTextEdit and the like).
void sendToFocus(const char* slot)
{
    const QByteArray signature = QByteArray(slot) + "()";
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (w->metaObject()->indexOfMethod(signature.constData()) >= 0) {
            QMetaObject::invokeMethod(w, slot);
            return;
        }
    }
}

// Whether the widget with the keyboard focus (or the editor it belongs to) has typing to undo.
bool focusCanUndo()
{
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (auto* line = qobject_cast<QLineEdit*>(w)) return line->isUndoAvailable();
        if (auto* text = qobject_cast<QTextEdit*>(w)) return text->document()->isUndoAvailable();
        if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
            return plain->document()->isUndoAvailable();
    }
    return false;
}

// The undo bar the active window shows in the window look, if any: it answers Ctrl+Z while it
// shows an offer.
QAbstractButton* shownUndoButton()
{
    QWidget* window = QApplication::activeWindow();
    if (!window) return nullptr;
    for (UndoBar* bar : window->findChildren<UndoBar*>())
        if (bar->style() == UndoBar::Style::window && bar->isVisible() && bar->offer())
            return qobject_cast<QAbstractButton*>(bar->button());
    return nullptr;
}

// "Отменить": typing in a field is undone first; otherwise the pending undo the window offers.
// The one owner of Ctrl+Z, so the key never meets a second shortcut and does nothing.
void undo()
{
    if (!focusCanUndo()) {
        if (QAbstractButton* button = shownUndoButton()) {
            button->click();
            return;
        }
    }
    sendToFocus("undo");
}

QAction* addItem(QMenu* menu, const QString& title, const QKeySequence& key,
                 std::function<void()> action)
{
    QAction* a = menu->addAction(title);
    a->setShortcut(key);
    a->setShortcutContext(Qt::ApplicationShortcut);
    QObject::connect(a, &QAction::triggered, a, [action = std::move(action)] {
        if (action) action();
    });
    return a;
}

QKeySequence ctrl(int key, Qt::KeyboardModifiers more = {})
{
    return QKeySequence(QKeyCombination(Qt::ControlModifier | more, Qt::Key(key)));
}

void showAbout()
{
    QString text = QStringLiteral("Tavrine");
    if (!QCoreApplication::applicationVersion().isEmpty())
        text += QLatin1Char(' ') + QCoreApplication::applicationVersion();
    QMessageBox::about(QApplication::activeWindow(), L("О программе Tavrine"), text);
}

// Hides the program's ordinary windows; the panel and the tray item stay, as the way back.
void hideWindows()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w->isVisible() && (type == Qt::Window || type == Qt::Dialog)) w->hide();
    }
}

void minimizeActive()
{
    QWidget* w = QApplication::activeWindow();
    if (!w) return;
    // A window made without a minimise button (the onboarding) stays where it is.
    const Qt::WindowFlags flags = w->windowFlags();
    if ((flags & Qt::CustomizeWindowHint) && !(flags & Qt::WindowMinimizeButtonHint)) return;
    w->showMinimized();
}

void closeActive()
{
    if (QWidget* w = QApplication::activeWindow()) w->close();
}

// Lists the program's open windows at the end of the "Окно" menu each time it opens.
void listWindows(QMenu* menu, int fixedItems)
{
    const QList<QAction*> actions = menu->actions();
    for (int i = fixedItems; i < actions.size(); ++i) {
        menu->removeAction(actions[i]);
        actions[i]->deleteLater();
    }
    bool first = true;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->windowType() != Qt::Window || w->windowTitle().isEmpty())
            continue;
        if (first) menu->addSeparator();
        first = false;
        QAction* a = menu->addAction(w->windowTitle());
        a->setCheckable(true);
        a->setChecked(w == QApplication::activeWindow());
        QPointer<QWidget> target(w);
        QObject::connect(a, &QAction::triggered, a, [target] {
            if (!target) return;
            if (target->isMinimized()) target->showNormal();
            target->raise();
            target->activateWindow();
        });
    }
}

} // namespace

MainMenu::MainMenu(Handlers handlers, QObject* parent)
    : QObject(parent)
    , m_handlers(std::move(handlers))
{
    if (qApp) qApp->installEventFilter(this);
}

bool MainMenu::eventFilter(QObject* watched, QEvent* event)
{
    // A text field claims Ctrl+Z for itself even with nothing to undo. While the window offers
    // an undo and the field has no typing to take back, the key goes on to "Отменить".
    if (event->type() == QEvent::ShortcutOverride && watched == QApplication::focusWidget()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Undo) && !focusCanUndo() && shownUndoButton()) {
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

MainMenu::~MainMenu()
{
    delete m_root;
}

QMenu* MainMenu::build()
{
    auto* root = new QMenu();

    // The item titled with the program's name is not translated.
    auto* app = new QMenu(QString(), root);
    root->addMenu(app)->setText(QStringLiteral("Tavrine"));
    addItem(app, L("О программе Tavrine"), QKeySequence(), showAbout);
    app->addSeparator();
    addItem(app, L("Настройки…"), ctrl(Qt::Key_Comma), m_handlers.openSettings);
    app->addSeparator();
    addItem(app, L("Скрыть Tavrine"), ctrl(Qt::Key_H), hideWindows);
    app->addSeparator();
    addItem(app, L("Завершить Tavrine"), ctrl(Qt::Key_Q), [] { QCoreApplication::quit(); });

    auto* timer = new QMenu(L("Таймер"), root);
    root->addMenu(timer);
    addItem(timer, L("Старт / Стоп"), ctrl(Qt::Key_T), m_handlers.toggleTimer);

    auto* edit = new QMenu(L("Правка"), root);
    root->addMenu(edit);
    addItem(edit, L("Отменить"), ctrl(Qt::Key_Z), undo);
    addItem(edit, L("Повторить"), ctrl(Qt::Key_Z, Qt::ShiftModifier), [] { sendToFocus("redo"); });
    edit->addSeparator();
    addItem(edit, L("Вырезать"), ctrl(Qt::Key_X), [] { sendToFocus("cut"); });
    addItem(edit, L("Скопировать"), ctrl(Qt::Key_C), [] { sendToFocus("copy"); });
    addItem(edit, L("Вставить"), ctrl(Qt::Key_V), [] { sendToFocus("paste"); });
    addItem(edit, L("Выбрать все"), ctrl(Qt::Key_A), [] { sendToFocus("selectAll"); });

    auto* window = new QMenu(L("Окно"), root);
    root->addMenu(window);
    addItem(window, L("Свернуть"), ctrl(Qt::Key_M), minimizeActive);
    addItem(window, L("Закрыть"), ctrl(Qt::Key_W), closeActive);
    const int fixed = int(window->actions().size());
    connect(window, &QMenu::aboutToShow, window, [window, fixed] { listWindows(window, fixed); });
    m_windows = window;
    return root;
}

void MainMenu::rebuild()
{
    QMenu* old = m_root;
    m_root = build();
    m_windowsAttached.removeAll(nullptr);
    m_bars.removeAll(nullptr);
    for (const QPointer<QMenuBar>& bar : std::as_const(m_bars))
        bar->clear();
    // The old actions leave the windows and menu bars when they are deleted.
    delete old;
    for (const QPointer<QWidget>& w : std::as_const(m_windowsAttached))
        attachActions(w);
    for (const QPointer<QMenuBar>& bar : std::as_const(m_bars))
        populate(bar);
    emit rebuilt();
}

QList<QAction*> MainMenu::leafActions() const
{
    QList<QAction*> out;
    if (!m_root) return out;
    for (QAction* top : m_root->actions())
        if (QMenu* sub = top->menu())
            for (QAction* a : sub->actions())
                if (!a->isSeparator() && !a->shortcut().isEmpty()) out.append(a);
    return out;
}

void MainMenu::attachActions(QWidget* window) const
{
    window->addActions(leafActions());
}

void MainMenu::attach(QWidget* window)
{
    if (!window || m_windowsAttached.contains(window)) return;
    m_windowsAttached.append(window);
    attachActions(window);
}

void MainMenu::populate(QMenuBar* bar) const
{
    if (!m_root) return;
    for (QAction* top : m_root->actions())
        bar->addAction(top);
}

void MainMenu::fill(QMenuBar* bar)
{
    if (!bar || m_bars.contains(bar)) return;
    m_bars.append(bar);
    populate(bar);
}
