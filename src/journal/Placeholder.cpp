/*
 * Builds the empty-state widget and the page toolbar button. Placeholder centres a label row, an
 * optional description and an optional button between two equal stretches. setLabel swaps the
 * label inside its own box, so the label keeps its place above the other rows. ToolbarButton keeps
 * its icon name and re-tints the icon when its palette, its enabled state, its destructive flag or
 * its icon name changes.
 */
#include "journal/Placeholder.h"

#include "kit/AppIcon.h"
#include "kit/IconLabel.h"
#include "kit/LocalizedLine.h"
#include "kit/Theme.h"
#include "platform/Language.h"

#include <QEvent>
#include <QPushButton>
#include <QVBoxLayout>

Placeholder::Placeholder(const QString& icon, const char* label, const AppLanguage& language,
                         const char* description, const char* action, QWidget* parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_language(language)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(8);
    column->addStretch(1);
    // The label gets a box of its own so that setLabel can replace it in place, rather than adding
    // it below the description and button.
    m_labelBox = new QWidget;
    auto* lb = new QHBoxLayout(m_labelBox);
    lb->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_labelBox, 0, Qt::AlignHCenter);
    setLabel(label);
    if (description) {
        m_description = new LocalizedLine(description, language);
        m_description->setFont(Theme::font(13));
        m_description->setTint(Tint::of(Role::Secondary));
        m_description->setElide(false);
        column->addWidget(m_description, 0, Qt::AlignHCenter);
    }
    if (action) {
        m_action = new QPushButton(L(action));
        column->addSpacing(4);
        column->addWidget(m_action, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
}

void Placeholder::setLabel(const char* label)
{
    if (m_label) {
        // When the localized text is unchanged, the label is kept, so repeated calls with the same
        // key rebuild nothing.
        if (labelText() == L(label)) return;
        // Deleting the old label also takes it out of the box's layout, so the new label becomes
        // the box's only widget.
        delete m_label;
    }
    m_label = IconLabel::localized(label, m_icon, m_language);
    m_label->setFont(Theme::font(18, QFont::DemiBold));
    m_labelBox->layout()->addWidget(m_label);
}

QString Placeholder::labelText() const
{
    return m_label ? m_label->text() : QString();
}

QString Placeholder::descriptionText() const
{
    return m_description ? m_description->text() : QString();
}

ToolbarButton::ToolbarButton(const char* title, const QString& icon, const char* tooltip,
                             QWidget* parent)
    : QToolButton(parent)
    , m_icon(icon)
{
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIconSize(QSize(17, 17));
    setTitle(title, tooltip);
    refreshIcon();
}

void ToolbarButton::setTitle(const char* title, const char* tooltip)
{
    setText(L(title));
    setToolTip(tooltip ? L(tooltip) : QString());
}

void ToolbarButton::setIconName(const QString& icon)
{
    m_icon = icon;
    refreshIcon();
}

void ToolbarButton::setDestructive(bool destructive)
{
    m_destructive = destructive;
    QPalette p = palette();
    if (destructive) p.setColor(QPalette::ButtonText, Theme::system(SystemColor::Red));
    setPalette(p);
    refreshIcon();
}

void ToolbarButton::changeEvent(QEvent* e)
{
    QToolButton::changeEvent(e);
    // The icon's tint depends on both the palette and the enabled state, so either change redraws
    // it.
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::EnabledChange) refreshIcon();
}

void ToolbarButton::refreshIcon()
{
    // An enabled icon uses the primary colour at 0.8 and a disabled one at 0.3. A destructive icon
    // stays red whether or not the button is enabled.
    const QColor tint = m_destructive ? Theme::system(SystemColor::Red)
                                      : Theme::color(Role::Primary, this, isEnabled() ? 0.8 : 0.3);
    setIcon(QIcon(AppIcon::image(m_icon, 15).pixmap(tint, 2.0)));
}
