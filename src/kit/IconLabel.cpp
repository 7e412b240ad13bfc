/*
 * Lays out an icon and a title side by side. Both public ways of building it end in the private
 * constructor, which owns the layout.
 */
#include "kit/IconLabel.h"

#include "kit/LocalizedLine.h"

#include <QHBoxLayout>

IconLabel::IconLabel(const QString& text, const QString& icon, QWidget* parent)
    : IconLabel(new TextLine(text), icon, parent)
{
}

IconLabel::IconLabel(TextLine* title, const QString& icon, QWidget* parent)
    : QWidget(parent)
    , m_icon(new IconView(icon, 15))
    , m_title(title)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    // The title gets stretch 1, so any extra width goes to it and the icon keeps its size.
    row->addWidget(m_title, 1, Qt::AlignVCenter);
}

IconLabel* IconLabel::localized(const char* key, const QString& icon, const AppLanguage& language,
                                QWidget* parent)
{
    return new IconLabel(new LocalizedLine(key, language), icon, parent);
}

QString IconLabel::text() const
{
    return m_title->text();
}
