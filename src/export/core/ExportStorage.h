#pragma once

#include "export/core/ExportOptions.h"

#include <QList>
#include <optional>

class Defaults;

// The last export options and the named templates, kept as compact JSON data in the settings
// ("export.last", "export.templates"). Nothing is logged or reported: readers fall back on
// their own (to ExportOptions made now, to an empty list).
namespace ExportStorage {

// The options of the last export; absent when nothing readable is stored.
std::optional<ExportOptions> lastOptions(const Defaults& settings);
// Stores them, replacing what was there; a value that cannot be coded leaves it as it was.
void setLastOptions(Defaults& settings, const ExportOptions& options);

// The stored templates that can be read, in their stored order. Each element of the stored list
// is read on its own: one that cannot be read (damaged, or written by a later version) is left
// out here, not the whole list.
QList<ExportTemplate> templates(const Defaults& settings);
// Stores the list. The stored elements that cannot be read are written back unchanged after
// it, so that a list shown without them never erases them.
void setTemplates(Defaults& settings, const QList<ExportTemplate>& templates);

} // namespace ExportStorage
