/*
 * Keeps the journal window's frame in the settings: placeFirstTime sets a centred default and then
 * any saved frame, and only after that are frames written, 300 ms after the last move or resize
 * and again on close.
 */
#include "journal/JournalWindow.h"

#include "platform/Defaults.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

JournalWindow::JournalWindow(Defaults& defaults, const std::function<void(QMenuBar*)>& fillMenu,
                             QWidget* parent)
    : QMainWindow(parent)
    , m_defaults(defaults)
    , m_saveSoon(new QTimer(this))
{
    // Closing only hides the window, so the same object is shown again later.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setObjectName(QString::fromLatin1(frameKey));
    if (fillMenu) fillMenu(menuBar());
    // Moves and resizes are written once they settle.
    m_saveSoon->setSingleShot(true);
    m_saveSoon->setInterval(300);
    connect(m_saveSoon, &QTimer::timeout, this, &JournalWindow::saveFrame);
}

void JournalWindow::placeFirstTime()
{
    // A native menu bar sits outside the window, so its height is added only when the bar is drawn
    // inside.
    resize(contentWidth,
           contentHeight + (menuBar()->isNativeMenuBar() ? 0 : menuBar()->sizeHint().height()));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    const QByteArray saved = m_defaults.data(QString::fromLatin1(frameKey));
    if (!saved.isEmpty()) restoreGeometry(saved);
    m_placed = true;
}

void JournalWindow::saveFrame()
{
    // Resizes made while building must not overwrite the frame saved by an earlier run.
    if (!m_placed) return;
    m_defaults.setData(QString::fromLatin1(frameKey), saveGeometry());
}

void JournalWindow::closeEvent(QCloseEvent* e)
{
    saveFrame();
    emit closing();
    QMainWindow::closeEvent(e);
}

void JournalWindow::moveEvent(QMoveEvent* e)
{
    QMainWindow::moveEvent(e);
    // Each move restarts the timer, so only the last one of a drag is written.
    if (m_placed && isVisible()) m_saveSoon->start();
}

void JournalWindow::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    if (m_placed && isVisible()) m_saveSoon->start();
}
