#include "StoreFixture.h"

namespace {

class UndoTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        m_store = open();
    }
    // An offer whose action counts its runs under `name`.
    void offer(const QString& name)
    {
        // The action captures the name, so each test can check how often each offer ran.
        m_store->offerUndo(name, [this, name] { ++m_runs[name]; });
    }
    QString pending() const
    {
        return m_store->undoOffer() ? m_store->undoOffer()->message : QStringLiteral("<none>");
    }

    std::unique_ptr<Store> m_store;
    std::map<QString, int> m_runs;
};

} // namespace

TEST_F(UndoTest, ANewOfferReplacesTheOldOneAndLivesItsOwnSixSeconds)
{
    offer(QStringLiteral("первое"));
    const QUuid firstId = m_store->undoOffer()->id;
    // The second offer comes two seconds after the first.
    m_scheduler.advance(2);
    offer(QStringLiteral("второе"));
    EXPECT_NE(m_store->undoOffer()->id, firstId);
    // Here the first offer's expiry is due, yet the replacement survives it.
    m_scheduler.advance(4); // six seconds after the first
    EXPECT_EQ(pending(), QStringLiteral("второе"));
    // 7.998 s in, the second offer is just short of its own six seconds.
    m_scheduler.advance(1.998);
    EXPECT_EQ(pending(), QStringLiteral("второе"));
    m_scheduler.advance(0.002); // a little past, clear of rounding
    EXPECT_EQ(pending(), QStringLiteral("<none>"));
    // Neither lapsed offer ran its action.
    EXPECT_TRUE(m_runs.empty());
}

TEST_F(UndoTest, PerformRunsTheActionOnceAndCancelsTheExpiry)
{
    offer(QStringLiteral("первое"));
    m_scheduler.advance(5);
    // Runs the action at 5 s, before the expiry. The second performUndo finds nothing pending and
    // does not run it again.
    m_store->performUndo();
    EXPECT_EQ(m_runs[QStringLiteral("первое")], 1);
    EXPECT_EQ(pending(), QStringLiteral("<none>"));
    m_store->performUndo();
    EXPECT_EQ(m_runs[QStringLiteral("первое")], 1);

    // The old expiry, had it stayed, would fall one second into this offer.
    m_scheduler.advance(0.5);
    offer(QStringLiteral("второе"));
    m_scheduler.advance(1);
    // At 6.5 s the new offer is still pending, so performUndo cancelled the old expiry due at 6 s.
    EXPECT_EQ(pending(), QStringLiteral("второе"));
}

TEST_F(UndoTest, PerformWithNothingPendingOnlyClearsAndSchedulesASave)
{
    int changes = 0;
    QObject::connect(m_store.get(), &Store::changed, [&](Store::Fields f) {
        changes += f.testFlag(Store::Field::undoOffer) ? 1 : 0;
    });
    m_store->performUndo();
    EXPECT_EQ(pending(), QStringLiteral("<none>"));
    // Even with nothing pending, one change carrying the undoOffer field is emitted, and after
    // settle the data file exists.
    EXPECT_EQ(changes, 1);
    settle();
    EXPECT_TRUE(exists(QStringLiteral("data.json")));
}

TEST_F(UndoTest, OfferLeftAloneLapsesWithoutRunning)
{
    offer(QStringLiteral("первое"));
    m_scheduler.advance(5.998);
    EXPECT_EQ(pending(), QStringLiteral("первое"));
    m_scheduler.advance(0.002); // a little past, clear of rounding
    EXPECT_EQ(pending(), QStringLiteral("<none>"));
    m_store->performUndo();
    // A lapsed offer cannot be performed.
    EXPECT_TRUE(m_runs.empty());
}

TEST_F(UndoTest, OfferIsStillPublishedWhileItsActionRuns)
{
    QString seen;
    m_store->offerUndo(QStringLiteral("первое"), [&] { seen = pending(); });
    m_store->performUndo();
    // The action saw its own offer still pending; it is cleared only after the action returns.
    EXPECT_EQ(seen, QStringLiteral("первое"));
    EXPECT_EQ(pending(), QStringLiteral("<none>"));
}

TEST_F(UndoTest, WeakActionReachesTheStoreWhileItLives)
{
    // The weakly wrapped action receives the store as its argument when run here while the store
    // exists.
    m_store->offerUndo(QStringLiteral("первое"), m_store->weakly([](Store& s) {
        s.setDraftTitle(QStringLiteral("восстановлено"));
    }));
    m_store->performUndo();
    EXPECT_EQ(m_store->draftTitle(), QStringLiteral("восстановлено"));
}
