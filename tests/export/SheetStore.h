#pragma once

#include "export/ExportSheet.h"
#include "export/core/ExportOptions.h"
#include "export/core/ExportStorage.h"
#include "platform/Language.h"
#include "support/ReportStore.h"

#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// The report fixture with the export sheet's own: its dependencies, a sheet, and the last
// options it remembers.
struct SheetStore : ReportStore {
    void setLast(const ExportOptions& o) { ExportStorage::setLastOptions(defaults, o); }
    std::optional<ExportOptions> last() const { return ExportStorage::lastOptions(defaults); }

    ExportSheet::Deps deps() { return {*store, defaults, language, files, opener}; }
    std::unique_ptr<ExportSheet> sheet(std::optional<QUuid> projectID = std::nullopt,
                                       std::optional<Interval> interval = std::nullopt)
    {
        return std::make_unique<ExportSheet>(deps(), projectID, interval);
    }
};
