/*
 * Builds the report page and wires its year-review request. On each request, the rates setting is
 * read at that moment, YearStats is computed from the store for the requested year at the store's
 * present time, and the sheet is presented over the page's window.
 */
#include "reports/Report.h"

#include "model/Cal.h"
#include "model/Extra.h"
#include "model/Fmt.h"
#include "platform/Settings.h"
#include "reports/ReportView.h"
#include "reports/YearCard.h"
#include "store/Store.h"

ReportView* Report::page(const PageDeps& deps)
{
    // The lambda below keeps references to the store, settings, language and files, so they have
    // to outlive the view the connection is tied to.
    auto* view =
        new ReportView({deps.store, deps.settings, deps.language, deps.exportOffered, true});
    // The year review: the statistics of the year shown, made afresh for every opening.
    Store& store = deps.store;
    Defaults& settings = deps.settings;
    const AppLanguage& language = deps.language;
    FileDialogs& files = deps.files;
    QObject::connect(view, &ReportView::yearReviewRequested, view,
                     [view, &store, &settings, &language, &files](int year) {
                         // Read on every request, so a change of the setting shows at the next
                         // opening.
                         const bool ratesOn =
                             Settings::get(settings, Settings::extra[Extra::rates]);
                         YearReviewSheet::present(
                             {YearStats::make({store, year, store.now(), ratesOn, Cal::ru()}),
                              {language, Fmt::currency(settings)},
                              files},
                             view->window());
                     });
    return view;
}
