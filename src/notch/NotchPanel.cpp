/*
 * Hosts one content view in a frameless, always-on-top tool window that is shown without taking
 * focus. Keyboard focus is switched on and off by toggling WindowDoesNotAcceptFocus on the live
 * window. An application-wide event filter makes the panel key when a text-taking widget in it is
 * clicked. The same filter sends Ctrl editing keys straight to the focused widget's matching slot.
 * The window mask is rebuilt from the outline, the visible area and the clipping switch whenever
 * any of them changes.
 */
#include "notch/NotchPanel.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QRegion>
#include <QWindow>

namespace {

// Each action maps to the slot of the same spelling that Qt text widgets expose, such as
// "selectAll".
const char* slotName(NotchPanel::EditAction a)
{
    switch (a) {
    case NotchPanel::EditAction::cut:
        return "cut";
    case NotchPanel::EditAction::copy:
        return "copy";
    case NotchPanel::EditAction::paste:
        return "paste";
    case NotchPanel::EditAction::selectAll:
        return "selectAll";
    case NotchPanel::EditAction::undo:
        return "undo";
    case NotchPanel::EditAction::redo:
        return "redo";
    }
    return "";
}

bool hasSlot(const QObject* o, const char* name)
{
    // indexOfMethod needs a full signature, so "copy" is looked up as "copy()". Only methods that
    // take no arguments match.
    const QByteArray sig = QByteArray(name) + "()";
    return o->metaObject()->indexOfMethod(sig.constData()) >= 0;
}

// A widget that takes typed text: a text field, a text editor or a spin box's field.
bool takesText(const QWidget* w)
{
    // Walks the focus-proxy chain, since a spin box takes text through its proxy field; the loop
    // ends at the first widget without a proxy.
    for (; w; w = w->focusProxy())
        if (w->testAttribute(Qt::WA_InputMethodEnabled) && w->isEnabled()) return true;
    return false;
}

// Raising needs a window system that stacks windows; the headless ones only complain.
void raiseWindow(QWidget* w)
{
    // Static, so the platform name is checked once, on the first call.
    static const bool stacks = QGuiApplication::platformName() != QLatin1String("offscreen") &&
                               QGuiApplication::platformName() != QLatin1String("minimal");
    if (stacks) w->raise();
}

} // namespace

NotchPanel::NotchPanel(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::X11BypassWindowManagerHint | Qt::NoDropShadowWindowHint |
                          Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setWindowTitle(QStringLiteral("Tavrine"));
    // Filters events for every object in the application; the filter narrows them to this window
    // itself.
    qApp->installEventFilter(this);
}

NotchPanel::~NotchPanel()
{
    // qApp may already be gone when the panel is destroyed during shutdown.
    if (qApp) qApp->removeEventFilter(this);
}

void NotchPanel::setContent(QWidget* content)
{
    // Returning on the same pointer keeps the widget from deleting the view it is being handed.
    if (m_content == content) return;
    delete m_content;
    m_content = content;
    if (m_content) {
        m_content->setParent(this);
        m_content->setGeometry(rect());
        m_content->show();
    }
}

void NotchPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_content) m_content->setGeometry(rect());
}

bool NotchPanel::setFrame(const QRect& frame)
{
    if (geometry() == frame) return false;
    setGeometry(frame);
    return true;
}

void NotchPanel::orderFront()
{
    if (!isVisible()) show();
    raiseWindow(this);
}

void NotchPanel::orderOut()
{
    hide();
}

bool NotchPanel::isKey() const
{
    return isVisible() && isActiveWindow();
}

void NotchPanel::applyFlag(Qt::WindowType flag, bool on)
{
    // Adds or removes just the one flag; an unchanged set returns before touching the window.
    const Qt::WindowFlags flags = on ? (windowFlags() | flag) : (windowFlags() & ~flag);
    if (flags == windowFlags()) return;
    // Changed on the live window, without recreating or hiding it; the widget keeps the same
    // flags so that a later recreation agrees.
    overrideWindowFlags(flags);
    if (QWindow* w = windowHandle()) w->setFlags(flags);
}

void NotchPanel::makeKey()
{
    // The focus-refusing flag must go before activateWindow, or the window system would refuse
    // activation.
    applyFlag(Qt::WindowDoesNotAcceptFocus, false);
    orderFront();
    activateWindow();
}

void NotchPanel::endKey()
{
    // Clears the field's focus first, so no caret stays in a panel that no longer has the
    // keyboard.
    if (QWidget* f = focusedChild()) f->clearFocus();
    applyFlag(Qt::WindowDoesNotAcceptFocus, true);
    if (isVisible()) {
        // Unmapping makes the window system hand the keyboard back; the panel shows again at
        // once.
        hide();
        show();
        raiseWindow(this);
    }
}

void NotchPanel::setIgnoresMouse(bool ignore)
{
    if (ignore == m_ignoresMouse) return;
    m_ignoresMouse = ignore;
    applyFlag(Qt::WindowTransparentForInput, ignore);
}

void NotchPanel::setVisibleArea(std::optional<QRect> area)
{
    if (area == m_visibleArea) return;
    m_visibleArea = area;
    applyMask();
}

void NotchPanel::setClipsToVisibleArea(bool on)
{
    if (on == m_clips) return;
    m_clips = on;
    applyMask();
    // Clipping decides whether the shadow is drawn around the notch or as an edge inside it, so
    // listeners must redraw.
    emit shadowChanged();
}

void NotchPanel::setHasShadow(bool on)
{
    if (on == m_hasShadow) return;
    m_hasShadow = on;
    emit shadowChanged();
}

void NotchPanel::setOutline(std::optional<QRegion> outline)
{
    if (outline == m_outline) return;
    m_outline = std::move(outline);
    applyMask();
}

void NotchPanel::applyMask()
{
    QRegion mask;
    // The outline is used first and the visible rectangle second, and only while clipping is on.
    // With clipping off, or with both empty, the mask is cleared. m_masked avoids clearMask calls
    // when no mask is set, and setMask runs only when the region actually differs.
    if (m_clips) {
        if (m_outline && !m_outline->isEmpty())
            mask = *m_outline;
        else if (m_visibleArea && !m_visibleArea->isEmpty())
            mask = QRegion(*m_visibleArea);
    }
    if (mask.isEmpty()) {
        if (m_masked) clearMask();
        m_masked = false;
        return;
    }
    if (!m_masked || this->mask() != mask) setMask(mask);
    m_masked = true;
}

QWidget* NotchPanel::focusedChild() const
{
    // Prefers the application's focus widget when it lies in this window; otherwise falls back to
    // the child this window would focus, which may be null.
    QWidget* f = QApplication::focusWidget();
    if (f && f->window() == this) return f;
    f = focusWidget();
    return f;
}

std::optional<NotchPanel::EditAction> NotchPanel::editingActionFor(Qt::KeyboardModifiers modifiers,
                                                                   int key)
{
    const Qt::KeyboardModifiers relevant = Qt::ShiftModifier | Qt::ControlModifier |
                                           Qt::AltModifier | Qt::MetaModifier | Qt::KeypadModifier |
                                           Qt::GroupSwitchModifier;
    // Shift is forced in, so both Ctrl and Ctrl+Shift equal the target. Ctrl+Alt fails because of
    // Alt, and Shift alone fails because Ctrl is missing.
    if (((modifiers | Qt::ShiftModifier) & relevant) != (Qt::ControlModifier | Qt::ShiftModifier))
        return std::nullopt;
    if (modifiers & Qt::ShiftModifier)
        return key == Qt::Key_Z ? std::optional(EditAction::redo) : std::nullopt;
    switch (key) {
    case Qt::Key_X:
        return EditAction::cut;
    case Qt::Key_C:
        return EditAction::copy;
    case Qt::Key_V:
        return EditAction::paste;
    case Qt::Key_A:
        return EditAction::selectAll;
    case Qt::Key_Z:
        return EditAction::undo;
    default:
        return std::nullopt;
    }
}

bool NotchPanel::sendEditingAction(EditAction action)
{
    QWidget* f = focusedChild();
    if (!f) return false;
    const char* name = slotName(action);
    if (!hasSlot(f, name)) return false;
    // Called synchronously; the result says whether the slot ran.
    return QMetaObject::invokeMethod(f, name, Qt::DirectConnection);
}

bool NotchPanel::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride &&
        type != QEvent::MouseButtonPress)
        return false;
    if (!watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    if (w->window() != this) return false;
    // A click is never consumed: the field still receives it after the panel takes the keyboard.
    if (type == QEvent::MouseButtonPress) {
        if (!isKey() && takesText(w)) makeKey();
        return false;
    }
    // Keys aimed at any widget other than the focused one are left alone.
    if (w != focusedChild()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const auto action = editingActionFor(key->modifiers(), key->key());
    if (!action || !hasSlot(w, slotName(*action))) return false;
    if (type == QEvent::ShortcutOverride) {
        // Claim the key so no shortcut of the program takes it; the press then comes here.
        event->accept();
        return true;
    }
    // The press is consumed only if the slot was actually invoked.
    return sendEditingAction(*action);
}

bool NotchPanel::event(QEvent* event)
{
    if (event->type() == QEvent::Enter) emit entered();
    if (event->type() == QEvent::WindowDeactivate) {
        // Refuses focus again before the base class handles deactivation; resignedKey comes after
        // that handling.
        applyFlag(Qt::WindowDoesNotAcceptFocus, true);
        const bool result = QWidget::event(event);
        emit resignedKey();
        return result;
    }
    return QWidget::event(event);
}
