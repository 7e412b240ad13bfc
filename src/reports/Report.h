#pragma once

#include "platform/Moment.h"

#include <functional>

class AppLanguage;
class Defaults;
class FileDialogs;
class JournalPane;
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
    // Opens the export sheet for the interval shown; the page shows no export button without it.
    std::function<void(const Interval&)> openExport = {};
};

// The report page, ready for the journal's pane factory.
JournalPane* page(const PageDeps& deps);

} // namespace Report
