/*
 * Tests reading the OAuth client from a property-list file, choosing among configuration sources,
 * and the PKCE helpers. ConfigTest writes bytes into a temporary directory and passes their paths
 * to GoogleOAuthConfig::read or workOut, while plist wraps dictionary entries in a fixed XML
 * header and root element. Only a dictionary of string values with a filled, non-blank client id
 * and a non-empty secret is accepted. Files that are not regular or are too large are refused with
 * a log line, and fake mode, a named file and installed files are tried in that order of
 * precedence.
 */
#include "integrations/core/GoogleOAuthConfig.h"
#include "integrations/core/GooglePkce.h"
#include "platform/Log.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

QByteArray plist(const QByteArray& entries)
{
    // Entries go just inside the root dict, so callers supply only the key/value pairs.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n" +
           entries + "</dict>\n</plist>\n";
}

class ConfigTest : public ::testing::Test {
protected:
    QTemporaryDir dir;

    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        // A failed open is recorded but the path is still returned, so the test goes on to fail on
        // its read.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
};

// The reader decodes the &amp; entity, giving a secret with a plain ampersand, and the Other key
// shows that extra string entries are allowed.
const QByteArray goodEntries = "  <key>ClientID</key>\n  <string>123-abc.apps.example</string>\n"
                               "  <key>ClientSecret</key>\n  <string>s3cr&amp;t</string>\n"
                               "  <key>Other</key><string>x</string>\n";

} // namespace

TEST_F(ConfigTest, ReadsTheClientFromAPropertyList)
{
    const auto config =
        GoogleOAuthConfig::read(write(QStringLiteral("a.plist"), plist(goodEntries)));
    ASSERT_TRUE(config);
    EXPECT_EQ(config->clientID, QStringLiteral("123-abc.apps.example"));
    EXPECT_EQ(config->clientSecret, QStringLiteral("s3cr&t"));
}

TEST_F(ConfigTest, RefusesListsThatAreNotAFilledTemplateOfTexts)
{
    // Refused in turn: a client id starting with PASTE_, an empty or self-closed secret, a missing
    // secret, non-string values (integer, date, nested dict, boolean), a root that is no dict,
    // text that is not XML, empty bytes and an unclosed dict.
    const QByteArray bad[] = {
        plist("<key>ClientID</key><string>PASTE_CLIENT_ID</string>"
              "<key>ClientSecret</key><string>x</string>"),
        plist("<key>ClientID</key><string>id</string><key>ClientSecret</key><string></string>"),
        plist("<key>ClientID</key><string>id</string><key>ClientSecret</key><string/>"),
        plist("<key>ClientID</key><string>id</string>"),
        plist(goodEntries + "<key>Port</key><integer>8</integer>"),
        plist(goodEntries + "<key>When</key><date>2024-01-01T00:00:00Z</date>"),
        plist(goodEntries + "<key>Nested</key><dict><key>a</key><string>b</string></dict>"),
        plist(goodEntries + "<key>Flag</key><true/>"),
        "<plist><array><string>x</string></array></plist>",
        "not xml at all",
        QByteArray(),
        plist(goodEntries).replace("</dict>", ""),
    };
    for (const QByteArray& bytes : bad) {
        SCOPED_TRACE(bytes.toStdString());
        // Every case overwrites the same file name, so only the latest bytes are read.
        EXPECT_EQ(GoogleOAuthConfig::read(write(QStringLiteral("b.plist"), bytes)), std::nullopt);
    }
    // "PASTE_" further on in the id is fine.
    const auto config = GoogleOAuthConfig::read(write(
        QStringLiteral("c.plist"), plist("<key>ClientID</key><string>id-PASTE_x</"
                                         "string><key>ClientSecret</key><string>s</string>")));
    ASSERT_TRUE(config);
    EXPECT_EQ(config->clientID, QStringLiteral("id-PASTE_x"));
}

TEST_F(ConfigTest, AClientIDOfBlanksIsNone)
{
    // The last case is a non-breaking space written as a character reference, so the blank check
    // must reach beyond ASCII white space once the entity is decoded.
    for (const char* id : {" ", "   ", "\t\n ", "&#160;"}) {
        SCOPED_TRACE(id);
        const QByteArray entries = QByteArray("<key>ClientID</key><string>") + id +
                                   "</string><key>ClientSecret</key><string>s</string>";
        EXPECT_EQ(GoogleOAuthConfig::read(write(QStringLiteral("blank.plist"), plist(entries))),
                  std::nullopt);
    }
}

// What is no configuration file: read as none at once, and said in the log.
TEST_F(ConfigTest, OnlyARegularFileOfBoundedSizeIsRead)
{
    QStringList log;
    tav::Log::setSink([&](const QString& line) { log << line; });
    const QString fifo = dir.filePath(QStringLiteral("fifo.plist"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = dir.filePath(QStringLiteral("folder.plist"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // A good list padded past the bound with white space between its elements.
    QByteArray padded = plist(goodEntries);
    // Inserting largestFile spaces right after <dict> makes the file exactly largestFile bytes
    // longer than the list alone, and so over the bound.
    padded.insert(padded.indexOf("<dict>") + 6, QByteArray(GoogleOAuthConfig::largestFile, ' '));
    const QString large = write(QStringLiteral("large.plist"), padded);
    // Just under the bound, the same list is read.
    QByteArray fits = plist(goodEntries);
    // Padding by largestFile minus the list's own size makes the file exactly largestFile bytes
    // long, and it must still be read, so the bound is inclusive.
    fits.insert(fits.indexOf("<dict>") + 6,
                QByteArray(GoogleOAuthConfig::largestFile - fits.size(), ' '));
    EXPECT_TRUE(GoogleOAuthConfig::read(write(QStringLiteral("fits.plist"), fits)));
    // A successful read writes nothing to the log.
    EXPECT_TRUE(log.isEmpty());

    // A fifo, a device that never ends, a directory and the oversized file are each refused before
    // any reading.
    for (const QString& path : {fifo, QStringLiteral("/dev/zero"), folder, large}) {
        SCOPED_TRACE(path.toStdString());
        log.clear();
        // Each path is tried first as the named file and then as the only installed file; both
        // give none and each logs once, hence the two lines.
        EXPECT_EQ(GoogleOAuthConfig::workOut({false, path, {}}), std::nullopt);
        EXPECT_EQ(GoogleOAuthConfig::workOut({false, std::nullopt, {path}}), std::nullopt);
        ASSERT_EQ(log.size(), 2);
        EXPECT_TRUE(log[0].startsWith(QStringLiteral("Tavrine: настройка Google не прочитана: ") +
                                      path + QStringLiteral(": ")))
            << log[0].toStdString();
    }
    tav::Log::setSink({});
}

TEST_F(ConfigTest, TheFakeModeWinsAndANamedFileIsTheOnlyOneLookedAt)
{
    const QString good = write(QStringLiteral("good.plist"), plist(goodEntries));
    const QString missing = dir.filePath(QStringLiteral("missing.plist"));
    using Sources = GoogleOAuthConfig::Sources;

    // Fake mode wins even though the named file is missing and a good installed file exists.
    const auto fake = GoogleOAuthConfig::workOut(Sources{true, missing, {good}});
    ASSERT_TRUE(fake);
    EXPECT_FALSE(fake->clientID.isEmpty());
    EXPECT_FALSE(fake->clientSecret.isEmpty());

    // A named file that cannot be read gives none; the installed file is not tried then.
    EXPECT_EQ(GoogleOAuthConfig::workOut(Sources{false, missing, {good}}), std::nullopt);
    EXPECT_EQ(GoogleOAuthConfig::workOut(Sources{false, good, {}})->clientID,
              QStringLiteral("123-abc.apps.example"));
    // Else the first installed file that exists.
    EXPECT_EQ(GoogleOAuthConfig::workOut(Sources{false, std::nullopt, {missing, good}})->clientID,
              QStringLiteral("123-abc.apps.example"));
    EXPECT_EQ(GoogleOAuthConfig::workOut(Sources{false, std::nullopt, {missing}}), std::nullopt);
}

TEST(GoogleOAuthTemplate, TheRepositoryHoldsOnlyAnUnfilledTemplate)
{
    // TAVRINE_SOURCE_DIR is a string macro defined outside this file, which lets the test open the
    // resource in the source tree.
    const QString path = QStringLiteral(TAVRINE_SOURCE_DIR "/resources/GoogleOAuth.plist");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // textDictionary parses without the filled-template checks, so the placeholder value can be
    // inspected even though read refuses the same file.
    const auto values = GoogleOAuthConfig::textDictionary(f.readAll());
    ASSERT_TRUE(values);
    EXPECT_TRUE(values->value(QStringLiteral("ClientID")).startsWith(QStringLiteral("PASTE_")));
    EXPECT_EQ(GoogleOAuthConfig::read(path), std::nullopt);
}

TEST(GooglePkce, MatchesTheRfc7636Example)
{
    EXPECT_EQ(GooglePkce::challenge(QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk")),
              QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"));
    // The example's octets give its verifier.
    const unsigned char octets[] = {116, 24,  223, 180, 151, 153, 224, 37,  79,  250, 96,
                                    125, 216, 173, 187, 186, 22,  212, 37,  77,  105, 214,
                                    191, 240, 91,  88,  5,   88,  83,  132, 141, 121};
    // The 32 bytes encode to 43 characters because base64url padding is left out.
    EXPECT_EQ(GooglePkce::base64url(QByteArray(reinterpret_cast<const char*>(octets), 32)),
              QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"));
}

TEST(GooglePkce, RandomValuesHaveTheirLengthsAndAlphabet)
{
    const QRegularExpression alphabet(QStringLiteral("^[A-Za-z0-9_-]+$"));
    QSet<QString> seen;
    for (int i = 0; i < 50; ++i) {
        // 48 random bytes give 64 base64url characters (48 × 4 / 3) and 24 bytes give 32, with no
        // padding in either case.
        const auto verifier = GooglePkce::randomURLSafe(48);
        const auto state = GooglePkce::randomURLSafe(24);
        ASSERT_TRUE(verifier && state);
        EXPECT_EQ(verifier->size(), 64);
        EXPECT_EQ(state->size(), 32);
        EXPECT_TRUE(alphabet.match(*verifier).hasMatch());
        EXPECT_TRUE(alphabet.match(*state).hasMatch());
        // A SHA-256 digest is 32 bytes, which unpadded base64url writes as 43 characters.
        EXPECT_EQ(GooglePkce::challenge(*verifier).size(), 43);
        seen << *verifier;
    }
    // Fifty distinct verifiers show that the random bytes differ from call to call.
    EXPECT_EQ(seen.size(), 50);
    // A source that fails gives nothing to go on with.
    EXPECT_EQ(GooglePkce::randomURLSafe(48, [](char*, size_t) { return false; }), std::nullopt);
}
