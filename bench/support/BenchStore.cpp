/*
 * Builds a benchmark's store on the fixture's own settings file, fake clock and fake scheduler,
 * and fills a store with every part of a ten-year document, one setter per list.
 */
#include "support/BenchStore.h"

#include "platform/Language.h"

BenchStore::BenchStore(Moment now, const QString& folder)
    : clock(now)
{
    // Made in the body, once the members it is handed already exist.
    store = std::make_unique<Store>(
        Store::Deps{folder.isEmpty() ? dir.filePath(QStringLiteral("data")) : folder, defaults,
                    clock, scheduler, AppLanguage::shared()});
}

void TenYear::fill(Store& store, const Document& d)
{
    store.setProjects(d.projects);
    store.setEntries(d.entries);
    store.setDraftProjectID(d.draftProjectID);
    store.setDraftDuration(d.draftDuration);
    store.setTasks(d.tasks);
    store.setNotes(d.notes);
    store.setPins(d.pins);
    store.setArchive(d.archive);
    store.setExpenses(d.expenses);
    store.setLockedBefore(d.lockedBefore);
}
