#include "notch/SystemSound.h"

#include "platform/Sounds.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QSoundEffect>
#include <QTemporaryFile>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Two bell-like partials with a quick rise and an exponential fall.
constexpr double kLength = 0.7;
constexpr double kAttack = 0.004;
constexpr double kPartials[][3] = {
    // frequency, amplitude, decay per second
    {1567.98, 0.55, 6.0},
    {2349.32, 0.30, 9.0},
    {3135.96, 0.15, 14.0},
};
constexpr double kPeak = 0.32 * 32767.0;

// Lives as a child of the application, so it goes before Qt Multimedia's own clean-up at exit
// (a function-level static would outlive it).
class ChimePlayer : public QObject {
public:
    using QObject::QObject;

    void play()
    {
        if (!m_effect) {
            // In the temporary folder, never the working directory; removed with the player.
            m_file = std::make_unique<QTemporaryFile>(QDir::tempPath() +
                                                      QStringLiteral("/tavrine-glass-XXXXXX.wav"));
            if (!m_file->open()) return;
            m_file->write(SystemSound::glassWav());
            m_file->flush();
            m_effect = new QSoundEffect(this);
            m_effect->setSource(QUrl::fromLocalFile(m_file->fileName()));
            m_effect->setVolume(0.5);
        }
        m_effect->stop();
        m_effect->play();
    }

private:
    std::unique_ptr<QTemporaryFile> m_file;
    QSoundEffect* m_effect = nullptr;
};

SystemSound::Player& customPlayer()
{
    static SystemSound::Player p;
    return p;
}

} // namespace

void SystemSound::play(const QString& name)
{
    if (name != QLatin1String("Glass") || Sounds::hushed()) return;
    if (customPlayer()) {
        customPlayer()(name);
        return;
    }
    static QPointer<ChimePlayer> chime;
    if (!chime) {
        if (!QCoreApplication::instance()) return;
        chime = new ChimePlayer(QCoreApplication::instance());
    }
    chime->play();
}

void SystemSound::setPlayer(Player player)
{
    customPlayer() = std::move(player);
}

QVector<qint16> SystemSound::glassSamples(int rate)
{
    const int count = int(std::lround(kLength * rate));
    QVector<qint16> out(count);
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / rate;
        double v = 0;
        for (const auto& p : kPartials)
            v += p[1] * std::exp(-p[2] * t) * std::sin(2 * M_PI * p[0] * t);
        const double rise = std::min(1.0, t / kAttack);
        // The last 20 ms fade to silence so the sound ends without a click.
        const double tail = std::min(1.0, (kLength - t) / 0.02);
        out[i] = qint16(std::lround(std::clamp(v * rise * tail, -1.0, 1.0) * kPeak));
    }
    return out;
}

QByteArray SystemSound::glassWav()
{
    return Sounds::wav(glassSamples(44100));
}
