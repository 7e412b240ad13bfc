#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Text helpers of the expanded panel that need no display.
namespace PanelText {

// The hourly rate typed in the new-project row: a plain decimal number ("," counts as ".")
// that is finite and above zero; none for anything else.
std::optional<double> rate(const QString& typed);

} // namespace PanelText
