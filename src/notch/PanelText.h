#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Text helpers of the expanded panel that need no display.
namespace PanelText {

// Fills a translated format in one pass: "%@" takes the next argument and "%N$@" the N-th; an
// argument that is missing fills nothing, and every other "%" sequence stays as it is. The
// arguments are never read as formats themselves.
QString fill(const QString& format, const QStringList& args);

// The hourly rate typed in the new-project row: a plain decimal number ("," counts as ".")
// that is finite and above zero; none for anything else.
std::optional<double> rate(const QString& typed);

} // namespace PanelText
