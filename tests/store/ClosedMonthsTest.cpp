/*
 * Checks which entries and months a store treats as closed. Closing depends on two inputs: a lock
 * moment set on the store and a boolean setting under kExtra in the fixture's defaults. The store
 * reads that setting again on every query. All moments are built from Berlin wall-clock times, so
 * the lock falls at local midnight at the start of March 2025.
 */
#include "StoreFixture.h"

#include "platform/Uuid.h"

#include <QTimeZone>

namespace {

// Converts a Berlin wall-clock time into a Moment counted in seconds since the epoch.
Moment berlin(int y, int mo, int d, int h, int mi)
{
    const QDateTime t(QDate(y, mo, d), QTime(h, mi), QTimeZone("Europe/Berlin"));
    return Moment(double(t.toSecsSinceEpoch()));
}

Entry entry(Moment start, std::optional<Moment> end)
{
    Entry e;
    // Gives each entry a fresh id, so entries built in one test never share an id.
    e.id = tav::Uuid::make();
    e.start = start;
    e.end = end;
    return e;
}

const QString kExtra = QStringLiteral("extra.closeMonths");

class ClosedMonthsTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // Each test gets a store opened on the fixture's folder after the base setup has run.
        m_store = open();
    }
    std::unique_ptr<Store> m_store;
    const Moment m_march = berlin(2025, 3, 1, 0, 0);
    const Interval m_february{berlin(2025, 2, 1, 0, 0), m_march};
    const Interval m_marchMonth{m_march, berlin(2025, 4, 1, 0, 0)};
};

} // namespace

TEST_F(ClosedMonthsTest, FinishedEntriesStartingBeforeTheLockAreClosed)
{
    m_defaults.set(kExtra, true);
    m_store->setLockedBefore(m_march);
    EXPECT_EQ(m_store->closedBefore(), m_march);
    struct Case {
        const char* what;
        Entry e;
        bool closed;
    };
    // An entry is closed only when it has an end and starts strictly before the lock. An entry
    // starting exactly at the lock stays open, as does a running entry without an end.
    const Case cases[] = {
        {"crosses the lock", entry(berlin(2025, 2, 28, 23, 30), berlin(2025, 3, 1, 0, 30)), true},
        {"starts at the lock", entry(m_march, berlin(2025, 3, 1, 1, 0)), false},
        {"a second before", entry(m_march - 1, m_march), true},
        {"running since February", entry(berlin(2025, 2, 27, 9, 0), std::nullopt), false},
        {"after the lock", entry(berlin(2025, 3, 2, 9, 0), berlin(2025, 3, 2, 10, 0)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(m_store->isClosed(c.e), c.closed);
    }
    EXPECT_TRUE(m_store->isMonthClosed(m_february));
    EXPECT_FALSE(m_store->isMonthClosed(m_marchMonth));
    // A lock inside an interval leaves it open.
    EXPECT_FALSE(m_store->isMonthClosed(Interval{m_february.start, m_march + 1}));
}

TEST_F(ClosedMonthsTest, TheSettingIsReadAtEveryUse)
{
    const Entry february = entry(berlin(2025, 2, 10, 9, 0), berlin(2025, 2, 10, 10, 0));
    m_store->setLockedBefore(m_march);
    // With the lock set but the setting off, there is no closing moment, and neither entries nor
    // months are closed.
    EXPECT_FALSE(m_store->closedBefore());
    EXPECT_FALSE(m_store->isClosed(february));
    EXPECT_FALSE(m_store->isMonthClosed(m_february));

    // Switched on elsewhere (another settings object on the same file).
    Defaults(m_defaults.path()).set(kExtra, true);
    EXPECT_TRUE(m_store->isClosed(february));
    Defaults(m_defaults.path()).set(kExtra, false);
    EXPECT_FALSE(m_store->isClosed(february));
    // Turning the setting on or off never changes the stored lock itself.
    EXPECT_EQ(m_store->lockedBefore(), m_march);
}

TEST_F(ClosedMonthsTest, WithoutALockNothingIsClosed)
{
    m_defaults.set(kExtra, true);
    EXPECT_FALSE(m_store->closedBefore());
    EXPECT_FALSE(m_store->isClosed(entry(berlin(2000, 1, 1, 0, 0), berlin(2000, 1, 1, 1, 0))));
    EXPECT_FALSE(m_store->isMonthClosed(m_february));
}

TEST_F(ClosedMonthsTest, TheLockIsSavedAndComesBack)
{
    m_store->setLockedBefore(m_march);
    // The pending save must finish before the store is destroyed, so the reopened store reads the
    // lock from the file.
    settle();
    m_store.reset();
    auto again = open();
    EXPECT_EQ(again->lockedBefore(), m_march);
}
