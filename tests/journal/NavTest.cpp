/*
 * Checks that SidebarItem's equality and hashing tell every page and every project apart. Also
 * checks that JournalNav starts on the journal page and emits selectionChanged on every
 * setSelection, even when the value is unchanged.
 */
#include "journal/JournalNav.h"
#include "model/SidebarItem.h"

#include <QSet>
#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(SidebarItem, EqualityAndHashingKeepProjectsApart)
{
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    const QList<SidebarItem> all{SidebarItem::journal,       SidebarItem::tasks,
                                 SidebarItem::notes,         SidebarItem::report,
                                 SidebarItem::settings,      SidebarItem::archive,
                                 SidebarItem::forProject(a), SidebarItem::forProject(b)};
    // Every ordered pair of the eight items is compared; the trace value i*10+j identifies a
    // failing pair.
    for (int i = 0; i < all.size(); ++i)
        for (int j = 0; j < all.size(); ++j) {
            SCOPED_TRACE(i * 10 + j);
            EXPECT_EQ(all[i] == all[j], i == j);
        }
    EXPECT_EQ(SidebarItem::forProject(a), SidebarItem::forProject(a));
    QSet<SidebarItem> set(all.begin(), all.end());
    // Adding a second forProject(a) leaves the set at eight, so hashing agrees with equality.
    set.insert(SidebarItem::forProject(a));
    EXPECT_EQ(set.size(), all.size());
    EXPECT_TRUE(set.contains(SidebarItem::forProject(b)));
}

TEST(JournalNav, StartsOnTheEntriesPageAndAnnouncesEveryWrite)
{
    JournalNav nav;
    ASSERT_TRUE(nav.selection());
    EXPECT_EQ(*nav.selection(), SidebarItem(SidebarItem::journal));
    QSignalSpy spy(&nav, &JournalNav::selectionChanged);
    nav.setSelection(SidebarItem(SidebarItem::journal)); // the same value again
    nav.setSelection(std::nullopt);
    // Two calls give two signals, even though the first one repeated the current value.
    EXPECT_EQ(spy.count(), 2);
    EXPECT_FALSE(nav.selection());
    // Clearing the selection still leaves page() on the journal.
    EXPECT_EQ(nav.page(), SidebarItem(SidebarItem::journal));
}
