/*
 * Tests of the generated chime and the sound player hook. They cover the synthesized samples and
 * their WAV wrapping, named-sound playback under the hush switch, and where the chime file is
 * written when no custom player is set. setPlayer swaps playback for a recorder, and an empty
 * function restores the built-in path, so each test resets it before it ends.
 */
#include "notch/SystemSound.h"
#include "platform/Sounds.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

TEST(SystemSound, TheChimeIsAnAudibleWavThatEndsInSilence)
{
    // The samples are made at 44100 Hz. The peak is taken over absolute values widened to int, so
    // negating -32768 cannot overflow.
    const QVector<qint16> samples = SystemSound::glassSamples(44100);
    ASSERT_FALSE(samples.isEmpty());
    int peak = 0;
    for (qint16 s : samples)
        peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, 5000) << "audible";
    EXPECT_LT(peak, 32000) << "never clips";
    // Near-zero first and last samples mean the tone starts and ends close to silence rather than
    // jumping.
    EXPECT_LT(std::abs(int(samples.first())), 200) << "starts without a click";
    EXPECT_LT(std::abs(int(samples.last())), 200) << "ends without a click";

    const QByteArray wav = SystemSound::glassWav();
    // 44 bytes is the standard RIFF/WAVE header. The checks read the little-endian RIFF size at
    // offset 4, the channel count at 22, the sample rate at 24 and the data size at 40.
    ASSERT_GE(wav.size(), 44);
    EXPECT_EQ(wav.left(4), QByteArray("RIFF"));
    EXPECT_EQ(wav.mid(8, 8), QByteArray("WAVEfmt "));
    EXPECT_EQ(qFromLittleEndian<quint32>(wav.constData() + 4), quint32(wav.size() - 8));
    EXPECT_EQ(qFromLittleEndian<quint16>(wav.constData() + 22), 1) << "mono";
    EXPECT_EQ(qFromLittleEndian<quint32>(wav.constData() + 24), 44100u);
    // The data size is two bytes per 16-bit mono sample, so sample 100 sits 200 bytes past the
    // header.
    EXPECT_EQ(qFromLittleEndian<quint32>(wav.constData() + 40), quint32(samples.size() * 2));
    EXPECT_EQ(qFromLittleEndian<qint16>(wav.constData() + 44 + 200), samples[100]);
}

TEST(SystemSound, PlaysTheNamedSoundUnlessHushedWhateverTheClickSetting)
{
    QStringList played;
    // The recorder must end up holding only the first Glass: Basso is not passed on, and the Glass
    // played while hushed is dropped.
    SystemSound::setPlayer([&](const QString& n) { played << n; });
    SystemSound::play(QStringLiteral("Glass"));
    SystemSound::play(QStringLiteral("Basso"));
    Sounds::setHush(true);
    SystemSound::play(QStringLiteral("Glass"));
    Sounds::setHush(false);
    SystemSound::setPlayer({});
    EXPECT_EQ(played, QStringList{QStringLiteral("Glass")});
}

TEST(SystemSound, TheChimesFileGoesIntoTheTemporaryFolderNotTheWorkingDirectory)
{
    QTemporaryDir work;
    QTemporaryDir temp;
    ASSERT_TRUE(work.isValid() && temp.isValid());
    const QString startedIn = QDir::currentPath();
    // The working directory and TMPDIR are changed for this test and restored before the checks,
    // so a failing EXPECT leaves neither changed.
    const QByteArray oldTemp = qgetenv("TMPDIR");
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    qputenv("TMPDIR", temp.path().toLocal8Bit());

    Sounds::setHush(false);
    SystemSound::setPlayer({});
    SystemSound::play(QStringLiteral("Glass"));
    // One turn of the event loop lets any queued playback step write its file before both folders
    // are listed.
    QCoreApplication::processEvents();

    const QStringList left = QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const QStringList made =
        QDir(temp.path()).entryList({QStringLiteral("tavrine-glass-*.wav")}, QDir::Files);
    QDir::setCurrent(startedIn);
    qputenv("TMPDIR", oldTemp);
    EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
    EXPECT_EQ(made.size(), 1);
}

} // namespace
