/*
 * Tests GoogleTokenStore. With a secret store it keeps the refresh token in an item under its own
 * service name; with none it keeps the token only in memory. It also takes over an item under the
 * legacy service once, recording that in settings. Each test gets a fresh settings file in a
 * temporary directory, a fake secret store with failure switches and a read count, and a captured
 * log. The load and settle helpers wait for the store's asynchronous callbacks.
 */
#include "integrations/core/GoogleTokenStore.h"

#include "platform/Defaults.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "support/FakeGoogleServer.h"
#include "support/FakeSecretStore.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString token = QStringLiteral("1//stored-token");
const QString formerToken = QStringLiteral("1//former-token");

class TokenStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    Defaults settings{dir.filePath(QStringLiteral("settings.json"))};
    FakeSecretStore secrets;
    QStringList log;

    void SetUp() override
    {
        // Log lines go into the list so tests can check exact messages; TearDown clears the sink
        // before the fixture is destroyed.
        tav::Log::setSink([this](const QString& line) { log << line; });
    }
    void TearDown() override { tav::Log::setSink({}); }

    FakeSecretStore::Key own() const
    {
        return {GoogleTokenStore::service, GoogleTokenStore::account};
    }
    FakeSecretStore::Key former() const
    {
        return {GoogleTokenStore::legacyService, GoogleTokenStore::account};
    }

    // The outer optional records that the callback ran and the inner one holds the token; if no
    // answer comes in time, the expectation fails and nullopt is returned.
    static std::optional<QString> load(GoogleTokenStore& store)
    {
        std::optional<std::optional<QString>> got;
        store.load([&](const std::optional<QString>& t) { got = t; });
        EXPECT_TRUE(waitUntil([&] { return got.has_value(); }, 10000));
        return got.value_or(std::nullopt);
    }
    // This queues a load and waits for its answer, so saves and removes asked earlier have reached
    // the fake before it is inspected.
    static void settle(GoogleTokenStore& store)
    {
        bool done = false;
        store.load([&](const auto&) { done = true; });
        EXPECT_TRUE(waitUntil([&] { return done; }, 10000));
    }
};

} // namespace

TEST_F(TokenStoreTest, MemoryOnlyKeepsTheTokenForTheRunAndTouchesNothingElse)
{
    {
        // Passing no secret store puts the store in memory-only mode.
        GoogleTokenStore store(settings, nullptr);
        EXPECT_TRUE(store.memoryOnly());
        EXPECT_EQ(load(store), std::nullopt);
        store.save(token);
        EXPECT_EQ(load(store), token);
        store.remove();
        EXPECT_EQ(load(store), std::nullopt);
        store.save(token);
    }
    // A new run starts without it.
    GoogleTokenStore next(settings, nullptr);
    EXPECT_EQ(load(next), std::nullopt);
    // Memory-only mode writes nothing to settings, not even the legacy import flag.
    EXPECT_TRUE(settings.all().isEmpty());
}

TEST_F(TokenStoreTest, SavesReadsAndRemovesTheOwnItem)
{
    GoogleTokenStore store(settings, &secrets);
    store.save(token);
    // A save is asynchronous, so the fake is inspected only after settling.
    settle(store);
    EXPECT_EQ(secrets.items.value(own()), token.toUtf8());
    GoogleTokenStore next(settings, &secrets);
    EXPECT_EQ(load(next), token);
    next.remove();
    EXPECT_EQ(load(next), std::nullopt);
    EXPECT_FALSE(secrets.items.contains(own()));
    GoogleTokenStore third(settings, &secrets);
    EXPECT_EQ(load(third), std::nullopt);
}

TEST_F(TokenStoreTest, ALoadAskedBeforeARemovalGetsTheTokenAsItWas)
{
    secrets.items.insert(own(), token.toUtf8());
    GoogleTokenStore store(settings, &secrets);
    std::optional<std::optional<QString>> before;
    // This load is asked before the removal and must answer with the token as it was, while the
    // load after the removal sees none.
    store.load([&](const auto& t) { before = t; });
    store.remove();
    EXPECT_EQ(load(store), std::nullopt);
    ASSERT_TRUE(before);
    EXPECT_EQ(*before, token);
}

TEST_F(TokenStoreTest, TakesTheFormerProductsTokenOverOnce)
{
    secrets.items.insert(former(), formerToken.toUtf8());
    GoogleTokenStore store(settings, &secrets);
    // The legacy token is returned, copied to the own item, and left in place, and the import is
    // marked done in settings.
    EXPECT_EQ(load(store), formerToken);
    settle(store);
    EXPECT_EQ(secrets.items.value(own()), formerToken.toUtf8());
    EXPECT_EQ(secrets.items.value(former()), formerToken.toUtf8());
    EXPECT_TRUE(Settings::get(settings, Settings::googleLegacyImported));
}

// Signing out sticks: the former product's item, still there, never brings the account back.
TEST_F(TokenStoreTest, AfterASignOutTheFormerTokenDoesNotComeBack)
{
    secrets.items.insert(former(), formerToken.toUtf8());
    {
        GoogleTokenStore store(settings, &secrets);
        EXPECT_EQ(load(store), formerToken);
        store.remove();
        settle(store);
    }
    // The legacy item still exists, but the import flag keeps it from being read again.
    EXPECT_TRUE(secrets.items.contains(former()));
    GoogleTokenStore next(settings, &secrets);
    EXPECT_EQ(load(next), std::nullopt);
}

TEST_F(TokenStoreTest, TheFormerItemIsLookedAtOnlyUntilADefiniteAnswer)
{
    // No former item: looked at once, not at the next start.
    {
        GoogleTokenStore store(settings, &secrets);
        EXPECT_EQ(load(store), std::nullopt);
    }
    // A definite "no legacy item" also sets the flag, so an item appearing later is ignored.
    EXPECT_TRUE(Settings::get(settings, Settings::googleLegacyImported));
    secrets.items.insert(former(), formerToken.toUtf8());
    GoogleTokenStore later(settings, &secrets);
    EXPECT_EQ(load(later), std::nullopt);

    // A Secret Service that failed is asked again next time.
    Settings::set(settings, Settings::googleLegacyImported, false);
    // A failed read is not a definite answer: the flag stays false and the next start tries again.
    secrets.failReads = true;
    {
        GoogleTokenStore failing(settings, &secrets);
        EXPECT_EQ(load(failing), std::nullopt);
    }
    EXPECT_FALSE(Settings::get(settings, Settings::googleLegacyImported));
    secrets.failReads = false;
    GoogleTokenStore again(settings, &secrets);
    EXPECT_EQ(load(again), formerToken);
}

TEST_F(TokenStoreTest, AnOwnItemThatIsNotTextIsNoTokenAndTheFormerOneIsNotTried)
{
    // Bytes that are not valid UTF-8 count as no token; a read count of one shows the legacy item
    // was never read.
    secrets.items.insert(own(), QByteArray("\xff\xfe\x80", 3));
    secrets.items.insert(former(), formerToken.toUtf8());
    GoogleTokenStore store(settings, &secrets);
    EXPECT_EQ(load(store), std::nullopt);
    EXPECT_EQ(secrets.reads, 1);
}

// A refused write keeps what was stored: the former token stays for the next start, and the new
// one serves this run.
TEST_F(TokenStoreTest, ARefusedWriteKeepsThePreviousItemAndIsLoggedWithoutTheToken)
{
    secrets.items.insert(own(), token.toUtf8());
    GoogleTokenStore store(settings, &secrets);
    secrets.failWrites = true;
    const QString fresh = QStringLiteral("1//fresh-token");
    store.save(fresh);
    // After a refused write, the new token serves this run from memory while the store keeps the
    // old item; the log line carries an error code but no token.
    EXPECT_EQ(load(store), fresh);
    EXPECT_EQ(secrets.items.value(own()), token.toUtf8());
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0], QStringLiteral("Tavrine: не удалось сохранить ключ Google: -2"));
    GoogleTokenStore next(settings, &secrets);
    EXPECT_EQ(load(next), token);
}

TEST_F(TokenStoreTest, AfterASaveExactlyOneOwnItemHoldsTheToken)
{
    secrets.items.insert(own(), QByteArrayLiteral("old"));
    GoogleTokenStore store(settings, &secrets);
    store.save(token);
    // After two saves in a row, exactly one item remains under the own service, and it holds the
    // later token.
    store.save(token + u'2');
    settle(store);
    int own = 0;
    for (auto it = secrets.items.cbegin(); it != secrets.items.cend(); ++it)
        if (it.key().first == GoogleTokenStore::service) ++own;
    EXPECT_EQ(own, 1);
    EXPECT_EQ(secrets.items.value(this->own()), (token + u'2').toUtf8());
}
