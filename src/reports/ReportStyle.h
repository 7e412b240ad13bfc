#pragma once

#include <QFont>

// The text styles of the report's blocks and whether their entrances move.
namespace ReportStyle {

// The text styles of the report: caption (the charts' small texts), callout (card titles, tile
// captions, task lines), body (project lines).
QFont caption();
QFont caption2();
QFont callout(QFont::Weight weight = QFont::Normal);
QFont body(QFont::Weight weight = QFont::Normal);
// Whether the report's entrance animations show their end at once: reduced motion, or
// animations switched off (Motion; the diagnostic modes switch them off).
bool still();

} // namespace ReportStyle
