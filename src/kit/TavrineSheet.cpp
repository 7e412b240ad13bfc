/*
 * Stacks a title row, the optional content and a row of caller-supplied buttons in a vertical
 * layout at a fixed width. The layouts reparent the title, content and buttons to the sheet. The
 * height comes from the layout.
 */
#include "kit/TavrineSheet.h"

#include "kit/TextLine.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TavrineSheet::TavrineSheet(const QString& title, int width, QWidget* content,
                           const QList<QWidget*>& buttons, QWidget* parent)
    : QWidget(parent)
    , m_title(new TextLine(title))
    , m_content(content)
    , m_buttons(new QHBoxLayout)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(20, 20, 20, 20);
    stack->setSpacing(14);
    m_title->setFont(Theme::font(16, QFont::DemiBold));
    m_title->setContentsMargins(2, 0, 2, 0);
    auto* titleBox = new QHBoxLayout;
    titleBox->setContentsMargins(2, 0, 2, 0);
    titleBox->addWidget(m_title);
    stack->addLayout(titleBox);
    // A null content is simply left out; content() then returns null.
    if (content) stack->addWidget(content);
    m_buttons->setSpacing(8);
    m_buttons->setContentsMargins(0, 4, 0, 0);
    for (QWidget* b : buttons) {
        // Buttons of a sheet come in the large control size.
        if (qobject_cast<QPushButton*>(b)) b->setMinimumHeight(std::max(b->minimumHeight(), 28));
        m_buttons->addWidget(b, 0, Qt::AlignVCenter);
    }
    stack->addLayout(m_buttons);
    setFixedWidth(width);
}
