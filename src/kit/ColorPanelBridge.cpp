/*
 * Puts a QColorDialog behind the ColorPanel seam and shares one panel through ColorPanelBridge.
 * open() silences the panel, sets the colour, stores the row's callback and only then points the
 * panel at changed(), so each report reaches the latest opener. close() detaches and hides the
 * panel.
 */
#include "kit/ColorPanelBridge.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QSignalBlocker>

QtColorPanel::~QtColorPanel()
{
    // The shared panel is destroyed with the program's statics, after the application object:
    // by then its dialog can no longer be taken down (it went with the application's quit).
    if (QCoreApplication::instance()) delete m_dialog.data();
}

bool QtColorPanel::isVisible() const
{
    return m_dialog && m_dialog->isVisible();
}

void QtColorPanel::create()
{
    // Repeated calls keep the first dialog.
    if (m_dialog) return;
    m_dialog = new QColorDialog;
    m_dialog->setOptions(QColorDialog::NoButtons);
    m_dialog->setWindowFlag(Qt::WindowStaysOnTopHint);
    m_dialog->setAttribute(Qt::WA_ShowWithoutActivating);
    // The dialog goes while the application still runs its clean-up, not with the statics.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, m_dialog,
                     &QObject::deleteLater);
    QObject::connect(m_dialog, &QColorDialog::currentColorChanged, m_dialog,
                     [this](const QColor& c) {
                         if (m_target) m_target(c);
                     });
}

void QtColorPanel::setColor(const QColor& c)
{
    create();
    // Blocking keeps the programmatic colour from reaching the target.
    const QSignalBlocker quiet(m_dialog);
    m_dialog->setCurrentColor(c);
}

QColor QtColorPanel::color() const
{
    return m_dialog ? m_dialog->currentColor() : QColor();
}

void QtColorPanel::orderFront()
{
    create();
    m_dialog->show();
    m_dialog->raise();
}

void QtColorPanel::orderOut()
{
    if (m_dialog) m_dialog->hide();
}

void QtColorPanel::setTarget(std::function<void(const QColor&)> target)
{
    m_target = std::move(target);
}

ColorPanelBridge& ColorPanelBridge::shared()
{
    static ColorPanelBridge bridge;
    return bridge;
}

ColorPanelBridge::ColorPanelBridge()
    : m_panel(std::make_unique<QtColorPanel>())
{
}

void ColorPanelBridge::setPanel(std::unique_ptr<ColorPanel> panel)
{
    m_panel = std::move(panel);
    // The old callback belonged to the old panel, so it is dropped.
    m_onChange = nullptr;
}

void ColorPanelBridge::open(const QColor& initial, OnChange onChange)
{
    m_panel->create();
    // Clearing the target first means setting the initial colour reports to nobody, even on a
    // panel that does not block its own signals.
    m_panel->setTarget({});
    m_panel->setColor(initial);
    m_onChange = std::move(onChange);
    // The target routes through changed(), so a later open() only has to replace m_onChange.
    m_panel->setTarget([this](const QColor& c) { changed(c); });
    m_panel->orderFront();
}

void ColorPanelBridge::close()
{
    // Before any panel was created there is nothing to hide and the callback stays.
    if (!m_panel->exists()) return;
    m_panel->setTarget({});
    m_panel->orderOut();
    m_onChange = nullptr;
}

void ColorPanelBridge::changed(const QColor& c)
{
    // A report after close() or before any open() is dropped.
    if (m_onChange) m_onChange(c);
}
