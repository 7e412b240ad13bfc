/*
 * Tests the click sounds: the samples Sounds generates for the start and stop clicks, how they are
 * packed as a WAV file, and when Sounds::play reaches a player. The fixture swaps in a player that
 * only records each kind asked for, and clears the "sounds.enabled" default both before and after
 * each test. Each test therefore starts with the setting absent and cannot leave a hush or a
 * player behind for the next one. The ClickPlayer tests install a real player, on an empty device
 * or on the system output, and check only the counts it reports as played.
 */
#include "platform/Sounds.h"
#include "app/ClickPlayer.h"
#include "kit/SoundsToggle.h"
#include "platform/Defaults.h"
#include "platform/Language.h"

#include "Printing.h"
#include "kit/SwitchControl.h"
#include <QAudioDevice>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using Kind = Sounds::Kind;

// Records the clicks instead of playing them; restores silence afterwards.
class SoundsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lambda captures the fixture, so TearDown must clear the player before the fixture is
        // destroyed.
        Sounds::setPlayer([this](Kind k) { played << k; });
        Defaults::standard().remove(QStringLiteral("sounds.enabled"));
    }
    void TearDown() override
    {
        Sounds::setPlayer({});
        Sounds::setHush(false);
        Defaults::standard().remove(QStringLiteral("sounds.enabled"));
    }
    QList<Kind> played;
};

// Reads a little-endian field at a byte offset of the WAV data; the caller keeps at + 4 within the
// array.
quint32 u32(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}
quint16 u16(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

} // namespace

TEST(ClickSamples, FiftyMillisecondsOfDecayingTones)
{
    for (Kind kind : {Kind::start, Kind::stop}) {
        SCOPED_TRACE(kind == Kind::start ? "start" : "stop");
        std::mt19937 random(7);
        const QList<qint16> s = Sounds::samples(kind, 44100, random);
        // The samples last 50 ms: 0.05 × 44100 = 2205, 0.05 × 8000 = 400, and 0.05 × 10 = 0.5
        // rounds down to no samples at all.
        ASSERT_EQ(s.size(), 2205);
        EXPECT_EQ(Sounds::samples(kind, 8000, random).size(), 400);
        EXPECT_TRUE(Sounds::samples(kind, 10, random).isEmpty());
        int peak = 0;
        for (qint16 v : s) {
            EXPECT_LE(std::abs(int(v)), 32000);
            peak = std::max(peak, std::abs(int(v)));
        }
        // The click must be clearly audible while staying under the 32000 ceiling checked above.
        EXPECT_GE(peak, 5001);
        // Almost silent at the end: the start click dies away faster than the stop click.
        EXPECT_LT(std::abs(int(s.last())), kind == Kind::start ? 200 : 400);
    }
}

TEST(ClickSamples, NoiseOnlyInTheFirstMillisecond)
{
    std::mt19937 a(1), b(2);
    const QList<qint16> x = Sounds::samples(Kind::stop, 44100, a);
    const QList<qint16> y = Sounds::samples(Kind::stop, 44100, b);
    // 0.001 s is 44.1 samples: samples 0...44 carry noise, the rest are the same every time.
    EXPECT_NE(x.mid(0, 45), y.mid(0, 45));
    // From sample 45 on, the output no longer depends on the generator, so two different seeds
    // agree exactly.
    EXPECT_EQ(x.mid(45), y.mid(45));
    // The first sample is noise alone (every sine is 0 there), at most 0.35 x 0.8 x 32000.
    EXPECT_LE(std::abs(int(x[0])), 8960);
}

TEST(ClickSamples, WavDataIsAPlainPcmFile)
{
    const QByteArray wav = Sounds::wav(Kind::start);
    // A 44-byte header plus 2205 samples × 2 bytes = 4454; the RIFF size at byte 4 is 4454 − 8 =
    // 4446, and the byte rate is 44100 × 2 = 88200 for one 16-bit channel.
    ASSERT_EQ(wav.size(), 4454);
    EXPECT_EQ(wav.left(4), QByteArray("RIFF"));
    EXPECT_EQ(u32(wav, 4), 4446u);
    EXPECT_EQ(wav.mid(8, 8), QByteArray("WAVEfmt "));
    EXPECT_EQ(u32(wav, 16), 16u);
    EXPECT_EQ(u16(wav, 20), 1);
    EXPECT_EQ(u16(wav, 22), 1);
    EXPECT_EQ(u32(wav, 24), 44100u);
    EXPECT_EQ(u32(wav, 28), 88200u);
    EXPECT_EQ(u16(wav, 32), 2);
    EXPECT_EQ(u16(wav, 34), 16);
    EXPECT_EQ(wav.mid(36, 4), QByteArray("data"));
    EXPECT_EQ(u32(wav, 40), 4410u);

    const QList<qint16> samples = {0, 1, -1, 32000, -32000};
    // Five samples give 10 data bytes after the header, each stored unchanged as a little-endian
    // 16-bit value.
    const QByteArray small = Sounds::wav(samples);
    ASSERT_EQ(small.size(), 44 + 10);
    for (int i = 0; i < samples.size(); ++i)
        EXPECT_EQ(qFromLittleEndian<qint16>(small.constData() + 44 + 2 * i), samples[i]);
}

TEST_F(SoundsTest, ClicksPlayOnlyWhenSwitchedOnAndNotHushed)
{
    // SetUp removed the setting, and an absent setting counts as off, so this click is dropped
    // too.
    Sounds::play(Kind::start);
    Defaults::standard().set(QStringLiteral("sounds.enabled"), false);
    Sounds::play(Kind::stop);
    EXPECT_TRUE(played.isEmpty());

    Defaults::standard().set(QStringLiteral("sounds.enabled"), true);
    Sounds::play(Kind::start);
    // Hushing silences clicks even while the sounds are switched on, and unhushing lets them
    // through again.
    Sounds::setHush(true);
    Sounds::play(Kind::stop);
    Sounds::setHush(false);
    Sounds::play(Kind::stop);
    EXPECT_EQ(played, (QList<Kind>{Kind::start, Kind::stop}));
}

TEST_F(SoundsTest, SwitchingTheSoundsOnPlaysOneSample)
{
    SoundsToggle toggle(Defaults::standard(), AppLanguage::shared());
    // With the setting absent the switch starts off.
    EXPECT_FALSE(toggle.control()->isChecked());
    toggle.control()->click();
    EXPECT_TRUE(Defaults::standard().boolValue(QStringLiteral("sounds.enabled")));
    EXPECT_EQ(played, QList<Kind>{Kind::start});
    // Switching off plays nothing, and the stored value stays present as false rather than being
    // removed.
    toggle.setOn(true);
    toggle.control()->click();
    EXPECT_FALSE(toggle.isOn());
    EXPECT_TRUE(Defaults::standard().has(QStringLiteral("sounds.enabled")));
    EXPECT_EQ(played, QList<Kind>{Kind::start});

    // A change made elsewhere shows in the switch.
    Defaults::standard().set(QStringLiteral("sounds.enabled"), true);
    EXPECT_TRUE(toggle.control()->isChecked());
}

TEST_F(SoundsTest, WithoutAnAudioOutputTheClicksAreSilent)
{
    // A default-constructed QAudioDevice has no output, so the player falls silent and counts no
    // clicks.
    ClickPlayer player{QAudioDevice()};
    player.install();
    Defaults::standard().set(QStringLiteral("sounds.enabled"), true);
    Sounds::play(Kind::start);
    Sounds::play(Kind::stop);
    EXPECT_TRUE(player.isSilent());
    EXPECT_EQ(player.played(Kind::start), 0);
    EXPECT_EQ(player.played(Kind::stop), 0);
}

TEST_F(SoundsTest, TheSystemOutputPlaysOrStaysSilentWithoutFailing)
{
    ClickPlayer player;
    player.install();
    Defaults::standard().set(QStringLiteral("sounds.enabled"), true);
    for (int i = 0; i < 3; ++i)
        Sounds::play(Kind::start);
    // Either the output took every click (each restarting the last) or there is none.
    EXPECT_EQ(player.played(Kind::start), player.isSilent() ? 0 : 3);
    EXPECT_EQ(player.played(Kind::stop), 0);
}
