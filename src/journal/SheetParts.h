#pragma once

#include <QFont>

class QLineEdit;
class QPushButton;

// Controls the journal's sheets share.
namespace SheetParts {

// A one-line text field without frame or background, 12 pt in from both sides, 44 pt high, as
// the first row of a card.
QLineEdit* plainLine(const QFont& font);
// A push button whose title is drawn in the system red: an action that removes something.
QPushButton* destructiveButton();

} // namespace SheetParts
