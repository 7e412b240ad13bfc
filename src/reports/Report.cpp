#include "reports/Report.h"

#include "reports/ReportView.h"

JournalPane* Report::page(const PageDeps& deps)
{
    return new ReportView({deps.store, deps.settings, deps.language, deps.openExport, {}});
}
