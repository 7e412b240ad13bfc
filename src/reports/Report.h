#pragma once

#include "platform/Moment.h"

class AppLanguage;
class Defaults;
class FileDialogs;
class ReportView;
class Store;

// The reports as the application plugs them in: the journal's report page, with its year
// review.
namespace Report {

struct PageDeps {
    Store& store;
    Defaults& settings;
    const AppLanguage& language;
    // Where the year review saves its picture.
    FileDialogs& files;
    // Whether the owner answers the page's exportRequested; the page shows no export button
    // without it.
    bool exportOffered = false;
};

// The report page, ready for the journal's pane factory; it opens its year review itself.
ReportView* page(const PageDeps& deps);

} // namespace Report
