/*
 * Checks that each record's qHash agrees with its equality, so a QSet neither splits equal records
 * nor merges different ones. It covers signed zeros, an absent field against a present empty one,
 * and copies of default-built records.
 */
#include "model/Entry.h"
#include "model/Expense.h"
#include "model/Note.h"
#include "model/PinnedTask.h"
#include "model/Project.h"
#include "model/TodoTask.h"

#include <QSet>
#include <gtest/gtest.h>

TEST(RecordHash, EqualRecordsHashAlike)
{
    Entry a;
    a.pausedTotal = 0.0;
    Entry b = a;
    // -0.0 equals 0.0 as a number, so the pair must be one set member. A hash taken from the raw
    // bits would split them.
    b.pausedTotal = -0.0;
    ASSERT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_EQ((QSet<Entry>{a, b}).size(), 1);

    b.pausedTotal = 1;
    EXPECT_EQ((QSet<Entry>{a, b}).size(), 2);

    // An absent field and a present empty one differ.
    TodoTask t;
    TodoTask u = t;
    // Assigning an empty QString makes the field present, which differs from the default copy in
    // t, so the set of t, u, t holds two.
    u.emoji = QString();
    EXPECT_NE(t, u);
    EXPECT_EQ((QSet<TodoTask>{t, u, t}).size(), 2);

    Project p;
    Project q = p;
    q.color = ProjectColor(QStringLiteral("red"));
    EXPECT_EQ((QSet<Project>{p, q, p}).size(), 2);
    EXPECT_EQ(qHash(ProjectColor(QStringLiteral("red"))), qHash(q.color));

    Note n;
    PinnedTask pin;
    Expense x;
    EXPECT_EQ(qHash(n), qHash(Note(n)));
    EXPECT_EQ(qHash(pin), qHash(PinnedTask(pin)));
    EXPECT_EQ(qHash(x), qHash(Expense(x)));
}
