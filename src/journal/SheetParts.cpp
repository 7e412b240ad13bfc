/*
 * Builds two bare controls for the journal's sheets: a frameless, transparent text line and a push
 * button with a red title. Both are returned without a parent, for the caller's layout to adopt.
 */
#include "journal/SheetParts.h"

#include "kit/Theme.h"

#include <QLineEdit>
#include <QPushButton>

QLineEdit* SheetParts::plainLine(const QFont& font)
{
    auto* line = new QLineEdit;
    line->setFrame(false);
    line->setFont(font);
    line->setTextMargins(12, 0, 12, 0);
    line->setFixedHeight(44);
    line->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette pal = line->palette();
    // A transparent base lets the card behind show through the field.
    pal.setColor(QPalette::Base, Qt::transparent);
    line->setPalette(pal);
    return line;
}

QPushButton* SheetParts::destructiveButton()
{
    auto* button = new QPushButton;
    QPalette pal = button->palette();
    pal.setColor(QPalette::ButtonText, Theme::system(SystemColor::Red));
    button->setPalette(pal);
    return button;
}
