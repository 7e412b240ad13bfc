/*
 * Lays out a 24 pt icon tile beside a column that holds a 13 pt title and, only when a non-empty
 * subtitle key is given, a 10 pt secondary subtitle. setDetail later swaps that subtitle for plain
 * text.
 */
#include "kit/SettingLabel.h"

#include "kit/LocalizedLine.h"
#include "kit/SettingIcon.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

SettingLabel::SettingLabel(const QString& icon, const char* title, const char* subtitle,
                           const AppLanguage& language, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(new SettingIcon(icon, 24), 0, Qt::AlignVCenter);
    m_texts = new QVBoxLayout;
    m_texts->setSpacing(2);
    auto* t = new LocalizedLine(title, language);
    t->setFont(Theme::font(13));
    m_texts->addWidget(t);
    if (subtitle && *subtitle) {
        m_subtitle = new LocalizedLine(subtitle, language);
        m_subtitle->setFont(Theme::font(10));
        m_subtitle->setTint(Tint::of(Role::Secondary));
        m_texts->addWidget(m_subtitle);
    }
    row->addLayout(m_texts, 1);
}

void SettingLabel::setDetail(const QString& text)
{
    // Whichever subtitle is there, localized or plain, is deleted first, so calling this again
    // replaces it instead of adding another.
    delete m_subtitle;
    m_subtitle = nullptr;
    if (text.isEmpty()) return;
    m_subtitle = new TextLine(text);
    m_subtitle->setFont(Theme::font(10));
    m_subtitle->setTint(Tint::of(Role::Secondary));
    // The new line goes at the end of the text column, under the title.
    m_texts->addWidget(m_subtitle);
}
